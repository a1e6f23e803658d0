#include "platform/rtf/Rtf.h"

#include "platform/rtf/CodePage.h"
#include "platform/rtf/RtfParser.h"

#include <QCryptographicHash>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

namespace qb::rtf {

namespace {

bool isRtf(const QByteArray& data) {
    return data.startsWith("{\\rtf");
}

// Text that is not RTF: UTF-8 when it is valid UTF-8, else the Windows code page.
QString plainText(const QByteArray& data) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(data);
    if (utf8.hasError()) {
        text.clear();
        CodePageDecoder(1252).decode(data, text);
    }
    if (text.startsWith(QChar::ByteOrderMark)) {
        text.remove(0, 1);
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    // The same characters as in RTF text, so that plain text saves as what it shows.
    text.removeIf([](QChar c) { return c != u'\n' && !isTextCharacter(c.unicode()); });
    return text;
}

}  // namespace

QTextCharFormat charFormatOf(const CharProps& props) {
    QTextCharFormat f;
    if (!props.family.isEmpty()) {
        f.setFontFamilies(QStringList{props.family});
    }
    f.setFontPointSize(props.halfPoints / 2.0);
    if (props.bold) {
        f.setFontWeight(QFont::Bold);
    }
    if (props.italic) {
        f.setFontItalic(true);
    }
    if (props.underline) {
        f.setFontUnderline(true);
    }
    if (props.strike) {
        f.setFontStrikeOut(true);
    }
    if (!props.automatic) {
        f.setForeground(QColor::fromRgb(props.colour));
    }
    if (props.vertical == Vertical::Super) {
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    } else if (props.vertical == Vertical::Sub) {
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    }
    return f;
}

QTextBlockFormat blockFormatOf(const ParaProps& props) {
    QTextBlockFormat f;
    // The rich edit mirrors left and right in a right-to-left paragraph unless told that they
    // are the page's.
    const Qt::Alignment page = props.rightToLeft ? Qt::AlignAbsolute : Qt::Alignment();
    if (props.rightToLeft) {
        f.setLayoutDirection(Qt::RightToLeft);
    }
    switch (props.align) {
        case Align::Start:
            break;
        case Align::Left:
            if (props.rightToLeft) {
                f.setAlignment(Qt::AlignLeft | page);
            }
            break;
        case Align::Center:
            f.setAlignment(Qt::AlignHCenter);
            break;
        case Align::Right:
            f.setAlignment(Qt::AlignRight | page);
            break;
        case Align::Justify:
            f.setAlignment(Qt::AlignJustify);
            break;
    }
    setFirstLineOffset(f, props.firstIndent / kTwipsPerPixel, props.bullet);
    if (props.leftIndent != 0) {
        f.setLeftMargin(props.leftIndent / kTwipsPerPixel);
    }
    if (props.rightIndent != 0) {
        f.setRightMargin(props.rightIndent / kTwipsPerPixel);
    }
    return f;
}

qreal firstLineOffset(const QTextBlockFormat& format, bool bullet) {
    const qreal mark = bullet ? format.doubleProperty(kMarkOffset) : 0;
    return format.textIndent() + mark;
}

// Qt lays a paragraph's first line out at its text indent and draws the bullet left of it: a
// mark that hangs left of the text leaves the first line where the other lines start.
void setFirstLineOffset(QTextBlockFormat& format, qreal pixels, bool bullet) {
    const bool hangs = bullet && pixels < 0;
    if (hangs) {
        format.setProperty(kMarkOffset, pixels);
    } else {
        format.clearProperty(kMarkOffset);
    }
    const qreal indent = hangs ? 0 : pixels;
    if (indent != 0 || format.hasProperty(QTextFormat::TextIndent)) {
        format.setTextIndent(indent);
    }
}

namespace {

// A picture's shown size in twips: its goal, else its stored pixel size, scaled. The writer
// stores it as the goal, unscaled; held to the largest goal that the reader takes, it reads
// back as the same size after every save.
int shownTwips(int goal, int pixels, int scale) {
    const std::int64_t twips = goal > 0 ? goal : std::int64_t{pixels} * 15;
    return static_cast<int>(std::min<std::int64_t>(twips * scale / 100, kMaxPictureGoal));
}

// The widest cell kept, in twips (22 inches).
constexpr int kMaxCellWidth = 31680;
// A table widens for a row of more cells while it has no more rows than this (each widening
// reshapes every row before).
constexpr int kRowsWidened = 200;

// Thrown by a sink to stop the parse when the text passes its length.
struct TooLong {};

class DocumentSink : public Sink {
  public:
    DocumentSink(QTextDocument& doc, qsizetype maxCharacters)
        : doc_(doc), cursor_(&doc), room_(maxCharacters) {}

    void text(const QString& text, const CharProps& format) override {
        if (!(format == lastProps_) || !haveLast_) {
            lastProps_ = format;
            lastFormat_ = charFormatOf(format);
            haveLast_ = true;
        }
        if (format.hidden) {
            insertObject(lastFormat_, kHiddenTextObject, kHiddenText, text);
            return;
        }
        take(text.size());
        cursor_.insertText(text, lastFormat_);
        if (!haveFirst_) {
            firstFormat_ = lastFormat_;
            haveFirst_ = true;
        }
    }

    void picture(const Picture& picture) override {
        take(1);
        const QString name =
            QLatin1String(kPictureScheme) + u':' +
            QString::fromLatin1(
                QCryptographicHash::hash(picture.data, QCryptographicHash::Sha1).toHex()) +
            u'.' + QString::fromLatin1(picture.kind);
        doc_.addResource(QTextDocument::ImageResource, QUrl(name), picture.data);
        QTextImageFormat f;
        f.setName(name);
        const int shownW = shownTwips(picture.goalWidth, picture.width, picture.scaleX);
        const int shownH = shownTwips(picture.goalHeight, picture.height, picture.scaleY);
        if (shownW > 0) {
            f.setWidth(shownW / kTwipsPerPixel);
        }
        if (shownH > 0) {
            f.setHeight(shownH / kTwipsPerPixel);
        }
        f.setProperty(kPictureBytes, picture.data);
        f.setProperty(kPictureKind, picture.kind);
        cursor_.insertImage(f);
    }

    void footnoteMark(const CharProps& format, int number) override {
        insertObject(charFormatOf(format), kFootnoteMarkObject, kFootnoteNumber, number);
    }

    Sink& footnote(const CharProps& format) override {
        noteFormat_ = charFormatOf(format);
        note_ = std::make_unique<QTextDocument>();
        note_->setUndoRedoEnabled(false);
        note_->setDefaultFont(doc_.defaultFont());
        noteSink_ = std::make_unique<DocumentSink>(*note_, room_);
        return *noteSink_;
    }

    void endFootnote() override {
        noteSink_.reset();
        const QByteArray rtf = write(*note_);
        note_.reset();
        insertObject(noteFormat_, kFootnoteObject, kFootnoteRtf, rtf);
    }

    void startParagraph() override {
        if (afterTable_) {
            // The paragraph after a table stands there already.
            afterTable_ = false;
            table_ = nullptr;
            return;
        }
        take(1);
        cursor_.insertBlock(QTextBlockFormat(), QTextCharFormat());
        haveFirst_ = false;
    }

    // Rows of fewer cells than the table's columns end in a cell that spans the rest; a row of
    // more widens the table (while it is short; else the further cells' paragraphs go into the
    // last cell), and the rows before it end in such a cell.
    void startCell() override {
        if (table_ == nullptr) {
            take(2);
            table_ = cursor_.insertTable(1, 1, tableFormat());
            row_ = column_ = 0;
        } else if (afterTable_) {
            take(table_->columns());
            table_->appendRows(1);
            ++row_;
            column_ = 0;
        } else if (column_ + 1 < table_->columns()) {
            ++column_;
        } else if (column_ + 1 < kMaxCells && row_ < kRowsWidened) {
            widen();
        } else {
            startParagraph();
            return;
        }
        afterTable_ = false;
        cursor_ = table_->cellAt(row_, column_).firstCursorPosition();
        haveFirst_ = false;
        list_ = nullptr;
    }

    // The columns take the widths of the first row with as many cells as they are.
    void endRow(const std::vector<int>& cellRights) override {
        if (column_ + 1 < table_->columns()) {
            table_->mergeCells(row_, column_, 1, table_->columns() - column_);
        }
        if (row_ == 0 || widened_) {
            setColumnWidths(cellRights);
            widened_ = false;
        }
        cursor_ = table_->lastCursorPosition();
        cursor_.movePosition(QTextCursor::NextBlock);
        afterTable_ = true;
        haveFirst_ = false;
        list_ = nullptr;
    }

    void endParagraph(const ParaProps& paragraph, const CharProps& format, bool empty) override {
        cursor_.setBlockFormat(blockFormatOf(paragraph));
        // Qt draws a bullet in the paragraph's own character format: the one of its first
        // text, as while it was typed, else the one its mark was written in.
        if (empty) {
            cursor_.setBlockCharFormat(charFormatOf(format));
        } else if (haveFirst_) {
            cursor_.setBlockCharFormat(firstFormat_);
        }
        haveFirst_ = false;
        if (paragraph.bullet) {
            const QTextBlock block = cursor_.block();
            if (list_ != nullptr && block.previous().isValid() &&
                block.previous().textList() == list_) {
                list_->add(block);
            } else {
                QTextListFormat lf;
                lf.setStyle(QTextListFormat::ListDisc);
                lf.setIndent(0);
                list_ = cursor_.createList(lf);
            }
        } else {
            list_ = nullptr;
        }
    }

  private:
    void take(qsizetype characters) {
        room_ -= characters;
        if (room_ < 0) {
            throw TooLong{};
        }
    }

    // An object character that keeps what the page does not show as text.
    void insertObject(QTextCharFormat format, int kind, int property, const QVariant& value) {
        take(1);
        format.setObjectType(kind);
        format.setProperty(property, value);
        cursor_.insertText(QString(QChar::ObjectReplacementCharacter), format);
    }

    // One more column, for the current row's next cell.
    void widen() {
        take(1);
        // Widening copies the width constraints wrongly (Qt 6.4); the row that widens the
        // table gives new ones.
        QTextTableFormat f = table_->format();
        f.clearColumnWidthConstraints();
        table_->setFormat(f);
        table_->appendColumns(1);
        ++column_;
        for (int row = 0; row < row_; ++row) {
            const int from = table_->cellAt(row, column_ - 1).column();
            table_->mergeCells(row, from, 1, column_ + 1 - from);
        }
        widened_ = true;
    }

    static QTextTableFormat tableFormat() {
        QTextTableFormat f;
        f.setBorderCollapse(true);
        f.setBorder(1);
        f.setCellSpacing(0);
        f.setCellPadding(2);
        return f;
    }

    void setColumnWidths(const std::vector<int>& cellRights) {
        if (cellRights.empty()) {
            return;
        }
        QList<QTextLength> widths;
        int left = 0;
        for (const int right : cellRights) {
            const int twips = std::clamp(right - left, 0, kMaxCellWidth);
            widths.append(QTextLength(QTextLength::FixedLength, twips / kTwipsPerPixel));
            left = right;
        }
        QTextTableFormat f = table_->format();
        f.setColumnWidthConstraints(widths);
        table_->setFormat(f);
    }

    QTextDocument& doc_;
    QTextCursor cursor_;
    qsizetype room_;
    QTextList* list_ = nullptr;
    CharProps lastProps_;
    QTextCharFormat lastFormat_;
    bool haveLast_ = false;
    QTextCharFormat firstFormat_;  // of the current paragraph's first text
    bool haveFirst_ = false;
    // the table being read: the cell the text goes to; after a row, the paragraph after it
    QTextTable* table_ = nullptr;
    int row_ = 0;
    int column_ = 0;
    bool widened_ = false;  // the current row added columns
    bool afterTable_ = false;
    // the footnote being read
    std::unique_ptr<QTextDocument> note_;
    std::unique_ptr<DocumentSink> noteSink_;
    QTextCharFormat noteFormat_;
};

// The lines of the text as QTextDocument::toPlainText would give them.
class LinesSink : public Sink {
  public:
    void text(const QString& text, const CharProps& format) override {
        if (format.hidden) {
            lines_.back().append(QChar::ObjectReplacementCharacter);
            return;
        }
        const QStringView rest(text);
        qsizetype from = 0;
        for (;;) {
            const qsizetype at = rest.indexOf(QChar::LineSeparator, from);
            const QStringView part = rest.mid(from, (at < 0 ? rest.size() : at) - from);
            QString& line = lines_.back();
            const qsizetype old = line.size();
            line.append(part);
            if (part.contains(QChar::Nbsp)) {
                std::replace(line.begin() + old, line.end(), QChar(QChar::Nbsp), QChar(u' '));
            }
            if (at < 0) {
                return;
            }
            lines_.append(QString());
            from = at + 1;
        }
    }
    void picture(const Picture&) override {
        lines_.back().append(QChar::ObjectReplacementCharacter);
    }
    void footnoteMark(const CharProps&, int) override {
        lines_.back().append(QChar::ObjectReplacementCharacter);
    }
    Sink& footnote(const CharProps&) override { return unsearched_; }
    void endFootnote() override { lines_.back().append(QChar::ObjectReplacementCharacter); }
    void startParagraph() override {
        if (!std::exchange(afterTable_, false)) {
            lines_.append(QString());
        }
    }
    QString* plainText() override { return &lines_.back(); }
    void endParagraph(const ParaProps&, const CharProps&, bool) override {}
    void startCell() override { startParagraph(); }
    // A table is followed by a paragraph: the next one, or an empty one.
    void endRow(const std::vector<int>&) override {
        lines_.append(QString());
        afterTable_ = true;
    }

    QStringList take() { return std::move(lines_); }

  private:
    QStringList lines_{QString()};
    bool afterTable_ = false;
    NullSink unsearched_;  // footnotes
};

}  // namespace

void read(const QByteArray& data, QTextDocument& doc) {
    read(data, doc, std::numeric_limits<qsizetype>::max());
}

bool read(const QByteArray& data, QTextDocument& doc, qsizetype maxCharacters) {
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    bool within = true;
    if (!isRtf(data)) {
        const QString text = plainText(data);
        within = text.size() <= maxCharacters;
        if (within) {
            doc.setPlainText(text);
        }
    } else {
        // One edit block for the whole text: outside one, every insertion lays its line out
        // again to place the cursor, most of the reading's time.
        QTextCursor block(&doc);
        block.beginEditBlock();
        try {
            DocumentSink sink(doc, maxCharacters);
            parse(data, sink, true);
        } catch (const TooLong&) {
            within = false;
        }
        block.endEditBlock();
        if (!within) {
            doc.clear();
        }
    }
    doc.setUndoRedoEnabled(undo);
    doc.setModified(false);
    return within;
}

bool asciiTextIsInBytes(QByteArrayView data) {
    if (!data.startsWith("{\\rtf")) {
        return false;
    }
    // What this relies on: no byte below 128 reads as another character from "!" to "~". The
    // reader's tables of the single-byte code pages take those bytes as themselves, whatever
    // iconv says (an EBCDIC \ansicpg too), and so do the multi-byte code pages but JOHAB, which
    // reads "\" as the won sign: a character outside that range, so no search term can need a
    // byte the text lacks because of it. Only escapes and bytes above 127 bring characters of
    // that range that are not their own bytes, and the control words that stand for a character
    // stand for none in it. This runs over every text of a search: eight bytes a step.
    const char* const begin = data.data();
    const char* const end = begin + data.size();
    std::uint64_t high = 0;
    const char* at = begin;
    for (; end - at >= 8; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        high |= word;
    }
    for (; at != end; ++at) {
        high |= static_cast<unsigned char>(*at);
    }
    if ((high & 0x8080808080808080ull) != 0) {
        return false;
    }
    for (at = begin; (at = static_cast<const char*>(std::memchr(at, '\\', end - at))) != nullptr;
         at += 2) {
        if (at + 1 == end) {
            break;
        }
        const char next = at[1];
        if (next == '\'' ||
            (next == 'u' && (at + 2 == end || !std::isalpha(static_cast<unsigned char>(at[2]))))) {
            return false;
        }
        // Past the symbol or the first letter of the word: an escaped backslash starts nothing.
    }
    return true;
}

QStringList paragraphs(const QByteArray& data) {
    if (!isRtf(data)) {
        QString text = plainText(data);
        text.replace(QChar::Nbsp, u' ');
        text.replace(QChar::LineSeparator, u'\n');
        return text.split(u'\n');
    }
    LinesSink sink;
    parse(data, sink, false);
    return sink.take();
}

}  // namespace qb::rtf
