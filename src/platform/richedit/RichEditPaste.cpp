/*
 * Turns clipboard data into page content and a selection back into clipboard data. richContent
 * reads RTF through the RTF reader, or HTML through an InertDocument, and keepWritable rebuilds
 * either one with only the formats the page keeps. If neither is used, it falls back to a single
 * picture. Pictures travel as PNG or JPEG bytes with their kind, are named by a hash of those
 * bytes, and insertDocument copies their image resources before the fragment that shows them.
 * mimeDataOf goes the other way: it writes cleaned plain text, and RTF from a copy of the
 * selection.
 */
#include "platform/richedit/RichEditPaste.h"

#include "platform/richedit/RichEditFormats.h"
#include "platform/rtf/Rtf.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <QTextList>
#include <QUrl>

#include <algorithm>

namespace qb::richedit {

namespace {

// rtfType takes the first of these the source offers, in this order; mimeDataOf writes its RTF
// under the first, "text/rtf".
const QStringList kRtfTypes{QStringLiteral("text/rtf"), QStringLiteral("application/rtf"),
                            QStringLiteral("text/richtext")};
using rtf::kPictureBytes;
using rtf::kPictureKind;

// A document that never fetches anything a pasted text names (local files, style sheets).
class InertDocument : public QTextDocument {
  protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// An empty string means no RTF type is offered; callers test it with isEmpty.
QString rtfType(const QMimeData& source) {
    for (const QString& type : kRtfTypes) {
        if (source.hasFormat(type)) {
            return type;
        }
    }
    return {};
}

// Re-encodes any decoded image as PNG; a null image or a failed save gives nothing.
std::optional<Picture> pictureOfImage(const QImage& image) {
    if (image.isNull()) {
        return std::nullopt;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    return Picture{png, "png"};
}

// PNG and JPEG data are tried first so that their own bytes are kept; the platform's image is used
// only when neither decodes, and it is then re-encoded as PNG.
std::optional<Picture> clipboardPicture(const QMimeData& source) {
    for (const char* type : {"image/png", "image/jpeg"}) {
        if (source.hasFormat(QLatin1String(type))) {
            if (auto picture = pictureFromData(source.data(QLatin1String(type)))) {
                return picture;
            }
        }
    }
    if (source.hasImage()) {
        return pictureOfImage(qvariant_cast<QImage>(source.imageData()));
    }
    return std::nullopt;
}

// "\r\n" is replaced before lone "\r" so that it becomes one line break, not two. Control
// characters other than tab and newline, object replacement characters and nulls are then dropped,
// so "a\r\nb\x01" becomes "a\nb".
QString cleanText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    QString clean;
    clean.reserve(text.size());
    for (QChar c : text) {
        const bool control = c.unicode() < 0x20 && c != u'\t' && c != u'\n';
        if (!control && c != QChar::ObjectReplacementCharacter && c != QChar::Null) {
            clean += c;
        }
    }
    return clean;
}

// Only what the page stores is copied, and everything else is dropped. Weight above Medium becomes
// Bold and the rest Normal, so 600 gives Bold and 500 gives Normal. Underline of any style becomes
// on. Only the first font family is kept. The size becomes whole points, at least 1, and only a
// solid foreground colour is kept, as RGB.
QTextCharFormat cleanCharFormat(const QTextCharFormat& from, const QTextDocument& doc) {
    QTextCharFormat to;
    if (from.hasProperty(QTextFormat::FontWeight)) {
        to.setFontWeight(from.fontWeight() > QFont::Medium ? QFont::Bold : QFont::Normal);
    }
    if (from.hasProperty(QTextFormat::FontItalic)) {
        to.setFontItalic(from.fontItalic());
    }
    if (from.hasProperty(QTextFormat::TextUnderlineStyle) ||
        from.hasProperty(QTextFormat::FontUnderline)) {
        to.setFontUnderline(from.underlineStyle() != QTextCharFormat::NoUnderline ||
                            from.fontUnderline());
    }
    if (from.hasProperty(QTextFormat::FontStrikeOut)) {
        to.setFontStrikeOut(from.fontStrikeOut());
    }
    if (const QStringList families = from.property(QTextFormat::FontFamilies).toStringList();
        !families.isEmpty()) {
        to.setFontFamilies(QStringList{families.front()});
    }
    if (from.hasProperty(QTextFormat::FontPointSize) ||
        from.hasProperty(QTextFormat::FontPixelSize)) {
        to.setFontPointSize(std::max(1, pointsOf(from, doc)));
    }
    if (from.hasProperty(QTextFormat::ForegroundBrush) &&
        from.foreground().style() == Qt::SolidPattern) {
        to.setForeground(from.foreground().color().toRgb());
    }
    return to;
}

// Right or trailing alignment becomes right, centred stays centred, and anything else, justified
// included, is left as the default.
QTextBlockFormat cleanBlockFormat(const QTextBlock& block) {
    const QTextBlockFormat from = block.blockFormat();
    QTextBlockFormat to;
    const Qt::Alignment a = from.alignment();
    if (a & (Qt::AlignRight | Qt::AlignTrailing)) {
        to.setAlignment(Qt::AlignRight);
    } else if (a & Qt::AlignHCenter) {
        to.setAlignment(Qt::AlignHCenter);
    }
    // Whole twips, as the page keeps them; indent levels become part of the margin.
    int left = twipsOf(from.leftMargin() + levelIndent(block));
    // For example, a bulleted paragraph with a 200-twip margin gets 360, the room its bullet
    // needs.
    if (block.textList() != nullptr) {
        left = std::max(left, kBulletRoomTwips);
    }
    to.setLeftMargin(pixelsOf(left));
    const bool bullet = block.textList() != nullptr;
    // The first-line offset is rounded through whole twips, like the margin.
    rtf::setFirstLineOffset(to, pixelsOf(twipsOf(rtf::firstLineOffset(from, bullet))), bullet);
    return to;
}

// Image fragments become pictures, or nothing when no bytes can be had for them; text that
// cleaning leaves empty is not inserted.
void copyBlock(const QTextDocument& source, const QTextBlock& block, QTextCursor& out) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        if (format.isImageFormat()) {
            if (auto picture = pictureOf(source, format.toImageFormat())) {
                insertPicture(out, *picture);
            }
            continue;
        }
        const QString text = cleanText(fragment.text());
        if (!text.isEmpty()) {
            out.insertText(text, cleanCharFormat(format, source));
        }
    }
}

// Gives target the image resources that the pictures of source show.
void copyPictures(const QTextDocument& source, QTextDocument& target) {
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) {
                const QUrl name(format.toImageFormat().name());
                const QVariant image = source.resource(QTextDocument::ImageResource, name);
                // Only resources the source actually holds are copied; names it cannot resolve are
                // skipped.
                if (image.isValid()) {
                    target.addResource(QTextDocument::ImageResource, name, image);
                }
            }
        }
    }
}

// Qt copies a selection that starts at the start of a bulleted paragraph as an empty paragraph
// before that one, which the selection never held: the copy starts with the bulleted one.
void dropLeadingEmptyParagraph(const QTextCursor& selected, QTextDocument& copy) {
    const QTextBlock start = selected.document()->findBlock(selected.selectionStart());
    if (start.position() != selected.selectionStart() || start.textList() == nullptr) {
        return;
    }
    const QTextBlock first = copy.begin();
    const QTextBlock listed = first.next();
    // A length of 1 means the paragraph holds only its separator.
    if (first.length() != 1 || first.textList() != nullptr || !listed.isValid() ||
        listed.textList() == nullptr) {
        return;
    }
    const QTextBlockFormat format = listed.blockFormat();
    const QTextCharFormat charFormat = listed.charFormat();
    QTextCursor at(&copy);
    // Deleting the empty paragraph's separator merges the listed paragraph into it, so the listed
    // paragraph's saved block and character formats are set on the merged one again.
    at.deleteChar();
    at.setBlockFormat(format);
    at.setBlockCharFormat(charFormat);
}

}  // namespace

// The kind comes from the bytes, and a full decode proves they are readable. PNG and JPEG are kept
// byte for byte, with "jpg" named "jpeg"; any other readable format is re-encoded as PNG.
std::optional<Picture> pictureFromData(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray kind = reader.format();
    QImage image;
    if (!reader.read(&image)) {
        return std::nullopt;
    }
    if (kind == "png" || kind == "jpeg" || kind == "jpg") {
        return Picture{data, kind == "png" ? QByteArray("png") : QByteArray("jpeg")};
    }
    return pictureOfImage(image);
}

// Prefers the bytes kept on the format by insertPicture or the RTF reader. Otherwise the
// document's image resource of that name is used: bytes are decoded, while a pixmap or image is
// re-encoded as PNG.
std::optional<Picture> pictureOf(const QTextDocument& doc, const QTextImageFormat& format) {
    const QByteArray bytes = format.property(kPictureBytes).toByteArray();
    const QByteArray kind = format.property(kPictureKind).toByteArray();
    if (!bytes.isEmpty() && (kind == "png" || kind == "jpeg")) {
        return Picture{bytes, kind};
    }
    const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(format.name()));
    if (resource.typeId() == QMetaType::QByteArray) {
        return pictureFromData(resource.toByteArray());
    }
    if (resource.typeId() == QMetaType::QPixmap) {
        return pictureOfImage(resource.value<QPixmap>().toImage());
    }
    if (resource.typeId() == QMetaType::QImage) {
        return pictureOfImage(resource.value<QImage>());
    }
    return std::nullopt;
}

void insertPicture(QTextCursor& cursor, const Picture& picture) {
    QImage image;
    // Bytes that do not decode insert nothing.
    if (!image.loadFromData(picture.bytes)) {
        return;
    }
    // Named by content, so that a picture pasted twice or from another page never clashes.
    const QString name =
        QLatin1String(rtf::kPictureScheme) + u':' +
        QString::fromLatin1(
            QCryptographicHash::hash(picture.bytes, QCryptographicHash::Sha1).toHex()) +
        u'.' + QString::fromLatin1(picture.kind);
    // The resource is added before the image is inserted so that the layout finds it under that
    // name.
    cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(image.width());
    format.setHeight(image.height());
    // The original bytes and kind stay on the format, so pictureOf returns them unchanged rather
    // than re-encoding.
    format.setProperty(kPictureBytes, picture.bytes);
    format.setProperty(kPictureKind, picture.kind);
    cursor.insertImage(format);
}

// True for any form richContent or plainContent can use.
bool canPaste(const QMimeData& source) {
    return !rtfType(source).isEmpty() || source.hasImage() || source.hasFormat("image/png") ||
           source.hasFormat("image/jpeg") || source.hasHtml() || source.hasText();
}

bool richContent(const QMimeData& source, QTextDocument& content) {
    if (const QString type = rtfType(source); !type.isEmpty()) {
        QTextDocument read;
        rtf::read(source.data(type), read);
        keepWritable(read, content);
        return true;
    }
    // The picture is taken only when there is no HTML or no non-empty text. Clipboard data with
    // HTML, the text "hello" and an image therefore goes the HTML way.
    const bool hasText = source.hasText() && !source.text().isEmpty();
    if (!hasText || !source.hasHtml()) {
        if (auto picture = clipboardPicture(source)) {
            content.clear();
            QTextCursor cursor(&content);
            insertPicture(cursor, *picture);
            return true;
        }
    }
    if (source.hasHtml()) {
        InertDocument html;
        html.setHtml(source.html());
        keepWritable(html, content);
        return true;
    }
    // Only plain text, or a picture that fails, or nothing usable: content is left as it was.
    return false;
}

QString plainContent(const QMimeData& source) {
    return source.hasText() ? cleanText(source.text()) : QString();
}

// target is rebuilt from empty. The first paragraph reuses the block a cleared document already
// has, so inserting a block there would leave an extra empty paragraph in front.
void keepWritable(const QTextDocument& source, QTextDocument& target) {
    target.clear();
    QTextCursor out(&target);
    QTextList* bullets = nullptr;
    bool first = true;
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = cleanBlockFormat(block);
        const QTextCharFormat charFormat = cleanCharFormat(block.charFormat(), source);
        if (first) {
            out.setBlockFormat(format);
            out.setBlockCharFormat(charFormat);
            first = false;
        } else {
            out.insertBlock(format, charFormat);
        }
        // Every list is kept as bullets: the page has no other numbering.
        if (block.textList() != nullptr) {
            if (bullets == nullptr) {
                QTextListFormat list;
                list.setStyle(QTextListFormat::ListDisc);
                list.setIndent(0);
                bullets = out.createList(list);
            } else {
                bullets->add(out.block());
            }
        } else {
            bullets = nullptr;
        }
        copyBlock(source, block, out);
    }
}

void truncate(QTextDocument& content, int length) {
    // characterCount includes the final paragraph separator, which is not counted here.
    const int count = content.characterCount() - 1;
    if (length >= count) {
        return;
    }
    // For example, "ab" followed by one surrogate pair has a count of 4; a length of 3 would end
    // on the high surrogate, so only "ab" is kept.
    if (length > 0 && content.characterAt(length - 1).isHighSurrogate()) {
        --length;  // never half a character
    }
    QTextCursor cursor(&content);
    cursor.setPosition(length);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void insertDocument(QTextCursor& cursor, const QTextDocument& content) {
    // Resources go first so that the inserted image formats find their images by name in the
    // target.
    copyPictures(content, *cursor.document());
    cursor.insertFragment(QTextDocumentFragment(&content));
}

std::unique_ptr<QMimeData> mimeDataOf(const QTextCursor& cursor) {
    auto data = std::make_unique<QMimeData>();
    const QTextDocumentFragment selection = cursor.selection();
    data->setText(cleanText(selection.toPlainText()));
    QTextDocument copy;
    // The copy uses the page's default font so that runs without their own family or size are
    // written as they look on the page.
    copy.setDefaultFont(cursor.document()->defaultFont());
    QTextCursor(&copy).insertFragment(selection);
    dropLeadingEmptyParagraph(cursor, copy);
    // The copy gets the page's image resources so that the writer can find pictures that are kept
    // only as resources.
    copyPictures(*cursor.document(), copy);
    data->setData(kRtfTypes.front(), rtf::write(copy));
    return data;
}

}  // namespace qb::richedit
