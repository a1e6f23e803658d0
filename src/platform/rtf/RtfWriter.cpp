/*
 * Turns a QTextDocument into RTF (write), or re-lays RTF bytes straight from the interpreter's
 * paragraphs (rewrite) so that they match what writing the read document would give. Writer puts
 * the body into an Out, giving fonts and colours table indices as they are first used. header() is
 * built only after the body, once those tables are complete, and finish() puts header, body and
 * the closing brace together. Each run() calls start() before writing any block. rewrite falls
 * back to nullopt when ParagraphSink meets pictures, hidden text, footnotes or tables, which only
 * a document keeps.
 */
#include "platform/rtf/Rtf.h"

#include "platform/rtf/CodePage.h"
#include "platform/rtf/RtfParser.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace qb::rtf {

namespace {

// Hex digits of picture data per output line, so 64 bytes of the picture on each line.
constexpr int kHexPerLine = 128;
// A table column without a width of its own (twips), and the widest kept.
constexpr int kDefaultCellWidth = 1440;
// 31680 twips is 22 inches.
constexpr int kMaxCellWidth = 31680;

// RTF being written: control words need a blank before text that would run into them.
class Out {
  public:
    // A bare control word; delimit_ makes the next literal text start with a blank, so "\b"
    // followed by "old" cannot be read as "\bold".
    void word(const char* w) {
        bytes_.append(w);
        delimit_ = true;
    }
    // A control word with its number, e.g. ("\\fs", 21) gives "\fs21"; an int needs at most 11
    // characters, so 16 is enough.
    void word(const char* w, int n) {
        bytes_.append(w);
        char digits[16];  // the number written in place: no string made for each word
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        bytes_.append(digits, end - digits);
        delimit_ = true;
    }
    // Raw bytes are taken to delimit themselves: no blank is put after them.
    void raw(const char* s) {
        bytes_.append(s);
        delimit_ = false;
    }
    void raw(const QByteArray& s) {
        bytes_.append(s);
        delimit_ = false;
    }
    // One literal character, preceded by the blank that ends a preceding control word.
    void literal(char c) {
        if (delimit_) {
            bytes_.append(' ');
            delimit_ = false;
        }
        bytes_.append(c);
    }
    // Text as 7-bit ASCII: cp1252 bytes as \'hh, everything else as \uN with a '?' fallback.
    void text(QStringView s, bool fontName = false) {
        const char16_t* const chars = s.utf16();
        const qsizetype size = s.size();
        for (qsizetype i = 0; i < size;) {
            // Most of a diary's text goes out as it is: a run of such characters at once.
            qsizetype end = i;
            while (end < size && isPlain(chars[end], fontName)) {
                ++end;
            }
            if (end > i) {
                plain(chars + i, end - i);
                i = end;
                continue;
            }
            const char16_t c = chars[i++];
            if (QChar::isHighSurrogate(c)) {
                if (i < size && QChar::isLowSurrogate(chars[i])) {
                    unicode(c);
                    unicode(chars[i++]);
                }
                continue;
            }
            if (QChar::isLowSurrogate(c)) {
                continue;  // half a pair: no character
            }
            character(c, fontName);
        }
    }
    void reserve(qsizetype size) { bytes_.reserve(size); }
    QByteArray& bytes() { return bytes_; }

  private:
    // A character that stands for itself in the output.
    static bool isPlain(char16_t c, bool fontName) {
        // Printable ASCII other than the three RTF specials, and other than ';' inside a font
        // name.
        return c >= 0x20 && c < 0x7F && c != u'\\' && c != u'{' && c != u'}' &&
               !(fontName && c == u';');
    }
    // The characters are all below 0x7F, so each is stored as its one byte directly in the grown
    // array.
    void plain(const char16_t* chars, qsizetype count) {
        if (delimit_) {
            bytes_.append(' ');
            delimit_ = false;
        }
        const qsizetype at = bytes_.size();
        // Grown once, then filled in place, instead of one append per character.
        bytes_.resize(at + count);
        char* out = bytes_.data() + at;
        for (qsizetype i = 0; i < count; ++i) {
            out[i] = static_cast<char>(chars[i]);
        }
    }
    void character(char16_t c, bool fontName) {
        switch (c) {
            case u'\\':
            case u'{':
            case u'}':
                bytes_.append('\\');
                bytes_.append(static_cast<char>(c));
                delimit_ = false;
                return;
            case u'\t':
                word("\\tab");
                return;
            case QChar::LineSeparator:
                word("\\line");
                return;
            case QChar::Nbsp:
                raw("\\~");
                return;
            default:
                break;
        }
        // Dropped: control characters other than tab, DEL, U+2029, the object replacement
        // character and the noncharacters U+FDD0 to U+FDEF, U+FFFE and U+FFFF.
        if (c < 0x20 || c == 0x7F || c == 0x2029 || c == QChar::ObjectReplacementCharacter ||
            (c >= 0xFDD0 && c <= 0xFDEF) || c >= 0xFFFE) {
            return;
        }
        if (c < 0x7F && !(fontName && c == u';')) {
            literal(static_cast<char>(c));
            return;
        }
        if (const unsigned char b = c < 0x80 ? static_cast<unsigned char>(c) : cp1252ByteOf(c);
            b != 0) {
            static const char hex[] = "0123456789abcdef";
            const char escaped[] = {'\\', '\'', hex[b >> 4], hex[b & 15], 0};
            raw(escaped);
            return;
        }
        unicode(c);
    }
    // The '?' fallback goes as \'3f: pandoc drops a blank that follows a bare '?'.
    void unicode(char16_t c) {
        word("\\u", static_cast<int16_t>(c));
        raw("\\'3f");
    }

    QByteArray bytes_;
    bool delimit_ = false;
};

// The format as written. Font and colour are indices into the writer's tables, and colour 0 is the
// empty first entry of the colour table.
struct CharState {
    int font = 0;
    int halfPoints = 24;
    int colour = 0;  // 0: automatic
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    Vertical vertical = Vertical::Normal;
};

struct PictureData {
    QByteArray bytes;
    QByteArray kind;
};

// Empty when the image is null or cannot be encoded.
QByteArray pngOf(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG")) {
        return {};
    }
    return png;
}

// The bytes kept in the format come first if they really are what their kind says. Otherwise the
// document's resource of that name is used: bytes that are already PNG or JPEG as they are,
// anything else decoded and re-encoded as PNG. Nullopt when nothing yields an image.
std::optional<PictureData> pictureOf(const QTextDocument& doc, const QTextImageFormat& format) {
    PictureData p{format.property(kPictureBytes).toByteArray(),
                  format.property(kPictureKind).toByteArray()};
    if (isShowablePicture(p.bytes, p.kind)) {
        return p;
    }
    const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(format.name()));
    QImage image;
    switch (resource.typeId()) {
        case QMetaType::QByteArray: {
            const QByteArray bytes = resource.toByteArray();
            for (const char* kind : {"png", "jpeg"}) {
                if (isShowablePicture(bytes, kind)) {
                    return PictureData{bytes, kind};
                }
            }
            image = QImage::fromData(bytes);
            break;
        }
        case QMetaType::QImage:
            image = resource.value<QImage>();
            break;
        case QMetaType::QPixmap:
            image = resource.value<QPixmap>().toImage();
            break;
        default:
            break;
    }
    QByteArray png = pngOf(image);
    if (png.isEmpty()) {
        return std::nullopt;
    }
    return PictureData{png, "png"};
}

// A paragraph as read() lays it out in a document, taken straight off the RTF: its format,
// whether it is in a list, the character format of the block (none: the empty format) and its
// runs of text, each in the format the reader gives it.
struct ReadParagraph {
    struct Run {
        CharProps props;
        // An index into ParagraphSink's text_, not into the paragraph.
        qsizetype from;  // where its text lies in the text of all paragraphs
        qsizetype length;
    };
    ParaProps format;
    // Set for an empty paragraph from the format at its mark, otherwise from its first text; left
    // unset when neither exists.
    std::optional<CharProps> charFormat;
    std::vector<Run> runs;
};

// Builds the paragraphs the way the reader's document sink builds blocks, so that the writer
// gives the same bytes from them as from that document. Pictures, hidden text, footnotes and
// tables are left to the document.
class ParagraphSink : public Sink {
  public:
    // The first paragraph is never announced by startParagraph, so it exists from the start.
    ParagraphSink() { paragraphs_.emplace_back(); }

    void text(const QString& text, const CharProps& props) override {
        // Hidden text goes into the document as an object character, which these paragraphs cannot
        // hold.
        if (props.hidden) {
            needsDocument_ = true;
            return;
        }
        // Taken before the empty check, so even a run without text fixes the block's character
        // format, as the document does.
        if (!haveFirst_) {
            first_ = props;
            haveFirst_ = true;
        }
        if (text.isEmpty()) {
            return;
        }
        // The document joins text of one format that follows on into one fragment.
        // Runs follow on in text_, so a run of the last format only grows.
        std::vector<ReadParagraph::Run>& runs = paragraphs_.back().runs;
        // Text of the same format as the last run extends that run, since the two follow each
        // other in text_.
        if (!runs.empty() && runs.back().props == props) {
            runs.back().length += text.size();
        } else {
            runs.push_back({props, text_.size(), text.size()});
        }
        text_ += text;
    }
    void picture(const Picture&) override { needsDocument_ = true; }
    void footnoteMark(const CharProps&, int) override { needsDocument_ = true; }
    Sink& footnote(const CharProps&) override {
        needsDocument_ = true;
        return left_;
    }
    void endFootnote() override {}
    // Tables need the document, but a paragraph is still opened so later calls have somewhere to
    // go.
    void startCell() override {
        needsDocument_ = true;
        startParagraph();
    }
    void endRow(const std::vector<int>&) override {}
    void startParagraph() override {
        paragraphs_.emplace_back();
        haveFirst_ = false;
    }
    // An empty paragraph takes the format at its mark. Any other takes its first text's format, if
    // that was ever seen; otherwise charFormat stays unset.
    void endParagraph(const ParaProps& paragraph, const CharProps& format, bool empty) override {
        ReadParagraph& p = paragraphs_.back();
        p.format = paragraph;
        if (empty) {
            p.charFormat = format;
        } else if (haveFirst_) {
            p.charFormat = first_;
        }
        haveFirst_ = false;
    }

    // Whether the text holds what only the document keeps: pictures, hidden text, footnotes or
    // tables.
    bool needsDocument() const { return needsDocument_; }
    const std::vector<ReadParagraph>& paragraphs() const { return paragraphs_; }
    const QString& text() const { return text_; }

  private:
    std::vector<ReadParagraph> paragraphs_;
    QString text_;     // of all runs, one after the other
    CharProps first_;  // of the current paragraph's first text
    bool haveFirst_ = false;
    bool needsDocument_ = false;
    // Footnote content is thrown away here, since needsDocument_ already rules these paragraphs
    // out.
    NullSink left_;  // footnotes
};

// A text that starts with a table has an empty paragraph before it, which reading the table
// gives again: it is not written.
bool standsBeforeTable(const QTextBlock& block) {
    // Only the first block can qualify, and only with no text of its own (length 1 is its
    // terminator), with the next block inside a table.
    return block == block.document()->begin() && block.length() == 1 &&
           QTextCursor(block.next()).currentTable() != nullptr;
}

class Writer {
  public:
    // doc is read only by picture(), which the run over ReadParagraph never calls, so it may be
    // null there.
    Writer(const QFont& defaultFont, qreal indentWidth, const QTextDocument* doc = nullptr)
        : doc_(doc),
          defaultFont_(defaultFont),
          defaultFamily_(defaultFont.family()),
          defaultPoints_(defaultFont.pointSizeF()),
          indentWidth_(indentWidth) {}

    QByteArray run(const QTextDocument& doc);
    QByteArray run(const std::vector<ReadParagraph>& paragraphs, const QString& text);

  private:
    CharState stateOf(const QTextCharFormat& f);
    CharState stateOf(const CharProps& props);
    // A face (empty: the default one) and a size (0 or less: the default one).
    CharState stateFor(const QString& family, double points);
    int colourIndex(QRgb colour);
    // listIndent: the indent levels of the block's list; none when it is in no list.
    ParaProps paraOf(const QTextBlockFormat& f, std::optional<double> listIndent) const;
    // Linear search over name and charset together; a new pair is appended, and its position is
    // its \f number in the header.
    int fontIndex(const QString& name, int charset = 0);
    void start(const CharState& first, qsizetype characters);
    void beginBlock(const ParaProps& p);
    // False for a run without text.
    bool textRun(const CharState& s, QStringView text);
    void endBlock(bool empty, const CharState& blockState, const char* mark = "\\par");
    void blocks(const QTextDocument& doc);
    void block(const QTextBlock& block, bool inTable, const char* mark, bool grouped = false);
    void rowDefinition(const QTextTable& table, int row);
    void object(const QTextCharFormat& format);
    void hiddenText(const QTextCharFormat& format);
    void footnote(const QTextCharFormat& format);
    void switchTo(const CharState& s);
    void paragraphFormat(const ParaProps& p);
    void picture(const QTextImageFormat& format);
    QByteArray header();
    QByteArray finish();

    const QTextDocument* doc_;  // for the resources of pictures
    QFont defaultFont_;
    QString defaultFamily_;
    qreal defaultPoints_;
    qreal indentWidth_;
    Out body_;
    std::vector<std::pair<QString, int>> fonts_;  // name and charset
    std::vector<QRgb> colours_;
    CharState current_;
    std::optional<ParaProps> para_;
};

int Writer::fontIndex(const QString& name, int charset) {
    for (size_t i = 0; i < fonts_.size(); ++i) {
        if (fonts_[i].first == name && fonts_[i].second == charset) {
            return static_cast<int>(i);
        }
    }
    fonts_.emplace_back(name, charset);
    return static_cast<int>(fonts_.size() - 1);
}

// The face is the first of FontFamilies, or FontFamily when that is empty. A pixel size counts
// 0.75 points per pixel (16 px gives 12 pt, \fs24). Bold means a weight above Medium. An explicit
// underline style wins over fontUnderline. A colour is taken only from a foreground brush that is
// set and not NoBrush.
CharState Writer::stateOf(const QTextCharFormat& f) {
    QString family;
    const QStringList families = f.property(QTextFormat::FontFamilies).toStringList();
    if (!families.isEmpty()) {
        family = families.front();
    }
    if (family.isEmpty()) {
        family = f.property(QTextFormat::FontFamily).toString();
    }
    double points = 0;
    if (f.hasProperty(QTextFormat::FontPointSize)) {
        points = f.fontPointSize();
    } else if (f.hasProperty(QTextFormat::FontPixelSize)) {
        points = f.intProperty(QTextFormat::FontPixelSize) * 0.75;
    }
    CharState s = stateFor(family, points);
    s.bold = f.fontWeight() > QFont::Medium;
    s.italic = f.fontItalic();
    s.underline = f.hasProperty(QTextFormat::TextUnderlineStyle)
                      ? f.underlineStyle() != QTextCharFormat::NoUnderline
                      : f.fontUnderline();
    s.strike = f.fontStrikeOut();
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) {
        s.vertical = Vertical::Super;
    } else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) {
        s.vertical = Vertical::Sub;
    }
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush) {
        s.colour = colourIndex(f.foreground().color().rgb());
    }
    return s;
}

// What stateOf gives for the format the reader makes of props.
CharState Writer::stateOf(const CharProps& props) {
    // Half-points back to points for stateFor, e.g. 21 gives 10.5, which stateFor rounds back to
    // 21.
    CharState s = stateFor(props.family, props.halfPoints / 2.0);
    s.bold = props.bold;
    s.italic = props.italic;
    s.underline = props.underline;
    s.strike = props.strike;
    s.vertical = props.vertical;
    if (!props.automatic) {
        s.colour = colourIndex(props.colour);
    }
    return s;
}

CharState Writer::stateFor(const QString& family, double points) {
    CharState s;
    // Text without a face of its own gets the default face, so both share a single font-table
    // entry.
    s.font = fontIndex(family.isEmpty() ? defaultFamily_ : family);
    if (points <= 0) {
        points = defaultPoints_;
    }
    // Rounded to half-points and kept to 2..3276. When the default font has no point size either
    // (pointSizeF at or below 0), 24 is used.
    s.halfPoints = points > 0 ? std::clamp(static_cast<int>(std::lround(points * 2)), 2, 3276) : 24;
    return s;
}

int Writer::colourIndex(QRgb colour) {
    // Alpha is forced to opaque, so colours that differ only in transparency share an entry.
    const QRgb rgb = colour | 0xFF000000u;
    auto it = std::find(colours_.begin(), colours_.end(), rgb);
    if (it == colours_.end()) {
        colours_.push_back(rgb);
        it = colours_.end() - 1;
    }
    // One is added because entry 0 of the written colour table stands for the automatic colour.
    return static_cast<int>(it - colours_.begin()) + 1;
}

ParaProps Writer::paraOf(const QTextBlockFormat& f, std::optional<double> listIndent) const {
    ParaProps p;
    // Only the horizontal flags matter; centre and justify come first whatever the direction.
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    p.rightToLeft = f.layoutDirection() == Qt::RightToLeft;
    if (a & Qt::AlignHCenter) {
        p.align = Align::Center;
    } else if (a & Qt::AlignJustify) {
        p.align = Align::Justify;
    } else if (p.rightToLeft) {
        // Written as the page's side it shows on; none given stays the paragraph's start.
        if (f.hasProperty(QTextFormat::BlockAlignment)) {
            const bool right = (a & Qt::AlignRight) != 0;
            p.align = right == ((a & Qt::AlignAbsolute) != 0) ? Align::Right : Align::Left;
        }
    } else if ((a & Qt::AlignRight) && !(a & Qt::AlignAbsolute && a & Qt::AlignLeft)) {
        p.align = Align::Right;
    }
    // List levels add to the block's own indent, and all levels together widen the left margin by
    // indentWidth_ each.
    double levels = f.indent();
    if (listIndent) {
        levels += *listIndent;
        p.bullet = true;
    }
    auto twips = [](double px) {
        return std::clamp(static_cast<int>(std::lround(px * kTwipsPerPixel)), -31680, 31680);
    };
    p.firstIndent = twips(firstLineOffset(f, p.bullet));
    p.leftIndent = twips(f.leftMargin() + levels * indentWidth_);
    p.rightIndent = twips(f.rightMargin());
    return p;
}

// Only the properties that differ from current_ are written; current_ must match what the RTF
// reader holds at this point, or the toggles come out wrong.
void Writer::switchTo(const CharState& s) {
    CharState& c = current_;
    if (s.font != c.font) {
        body_.word("\\f", s.font);
    }
    if (s.halfPoints != c.halfPoints) {
        body_.word("\\fs", s.halfPoints);
    }
    if (s.colour != c.colour) {
        body_.word("\\cf", s.colour);
    }
    if (s.bold != c.bold) {
        body_.word(s.bold ? "\\b" : "\\b0");
    }
    if (s.italic != c.italic) {
        body_.word(s.italic ? "\\i" : "\\i0");
    }
    if (s.underline != c.underline) {
        body_.word(s.underline ? "\\ul" : "\\ulnone");
    }
    if (s.strike != c.strike) {
        body_.word(s.strike ? "\\strike" : "\\strike0");
    }
    if (s.vertical != c.vertical) {
        body_.word(s.vertical == Vertical::Super ? "\\super"
                   : s.vertical == Vertical::Sub ? "\\sub"
                                                 : "\\nosupersub");
    }
    c = s;
}

// \pard resets the paragraph, so only what differs from the defaults follows. A bullet gets a \pn
// group whose bullet is byte b7 in the Symbol font with charset 2.
void Writer::paragraphFormat(const ParaProps& p) {
    body_.word("\\pard");
    if (p.bullet) {
        body_.raw("{\\*\\pn\\pnlvlblt");
        body_.word("\\pnf", fontIndex(QStringLiteral("Symbol"), 2));
        body_.word("\\pnindent0");
        body_.raw("{\\pntxtb\\'b7}}");
    }
    if (p.inTable) {
        body_.word("\\intbl");
    }
    if (p.rightToLeft) {
        body_.word("\\rtlpar");
    }
    switch (p.align) {
        case Align::Start:
            break;
        // After \pard a left-to-right paragraph already starts on the left; only a right-to-left
        // one needs \ql.
        case Align::Left:
            if (p.rightToLeft) {
                body_.word("\\ql");
            }
            break;
        case Align::Center:
            body_.word("\\qc");
            break;
        case Align::Right:
            body_.word("\\qr");
            break;
        case Align::Justify:
            body_.word("\\qj");
            break;
    }
    if (p.firstIndent != 0) {
        body_.word("\\fi", p.firstIndent);
    }
    if (p.leftIndent != 0) {
        body_.word("\\li", p.leftIndent);
    }
    if (p.rightIndent != 0) {
        body_.word("\\ri", p.rightIndent);
    }
}

void Writer::picture(const QTextImageFormat& format) {
    const auto data = pictureOf(*doc_, format);
    if (!data) {
        return;
    }
    QBuffer buffer;
    buffer.setData(data->bytes);
    buffer.open(QIODevice::ReadOnly);
    // Only the header is read for the pixel size; an unknown size (negative) counts as 0.
    const QSize pixels = QImageReader(&buffer).size();
    const int w = std::max(pixels.width(), 0);
    const int h = std::max(pixels.height(), 0);
    // 15 twips to a pixel (1440 per inch at 96 per inch), so a width of 200 gives \picwgoal3000;
    // without a width in the format the image's own pixels are used.
    const int goalW =
        format.width() > 0 ? static_cast<int>(std::lround(format.width() * 15)) : w * 15;
    const int goalH =
        format.height() > 0 ? static_cast<int>(std::lround(format.height() * 15)) : h * 15;
    body_.raw("{\\pict");
    body_.word(data->kind == "png" ? "\\pngblip" : "\\jpegblip");
    body_.word("\\picw", w);
    body_.word("\\pich", h);
    body_.word("\\picwgoal", goalW);
    body_.word("\\pichgoal", goalH);
    body_.raw("\r\n");
    const QByteArray hex = data->bytes.toHex();
    QByteArray& out = body_.bytes();
    // Room for the hex and a CRLF after each line, so the loop appends without regrowing.
    out.reserve(out.size() + hex.size() + hex.size() / kHexPerLine * 2 + 8);
    for (qsizetype i = 0; i < hex.size(); i += kHexPerLine) {
        out.append(hex.constData() + i, std::min<qsizetype>(kHexPerLine, hex.size() - i));
        out.append("\r\n");
    }
    body_.raw("}");
}

void Writer::beginBlock(const ParaProps& p) {
    // The format is written again only when it changes; a reset para_ (nullopt) forces it.
    if (!para_ || !(*para_ == p)) {
        paragraphFormat(p);
        para_ = p;
    }
    // Each bulleted paragraph repeats its bullet as \pntext, for readers that do not follow \pn.
    if (p.bullet) {
        body_.raw("{\\pntext");
        body_.word("\\f", fontIndex(QStringLiteral("Symbol"), 2));
        body_.raw("\\'b7");
        body_.word("\\tab");
        body_.raw("}");
    }
}

bool Writer::textRun(const CharState& s, QStringView text) {
    if (text.isEmpty()) {
        return false;
    }
    switchTo(s);
    body_.text(text);
    return true;
}

void Writer::endBlock(bool empty, const CharState& blockState, const char* mark) {
    // An empty paragraph switches to its block's format first, so the mark carries it and the
    // reader gives the block that format again.
    if (empty) {
        switchTo(blockState);
    }
    body_.word(mark);
    body_.raw("\r\n");
}

// The paragraphs of doc, a table's row by row: the paragraph that ends a cell ends with \cell,
// the row with \row.
void Writer::blocks(const QTextDocument& doc) {
    // Only a document with child frames of its root can hold tables; otherwise currentTable is
    // never asked for.
    const bool tables = !doc.rootFrame()->childFrames().isEmpty();
    bool afterTable = false;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextTable* table = tables ? QTextCursor(b).currentTable() : nullptr;
        if (table == nullptr) {
            if (!(tables && standsBeforeTable(b))) {
                // unrtf takes the paragraph after a table for one more row unless it stands
                // in a group.
                block(b, false, "\\par", std::exchange(afterTable, false));
            }
            continue;
        }
        afterTable = true;
        const QTextTableCell cell = table->cellAt(b.position());
        // A cell's last block ends with \cell in place of \par.
        const bool last = cell.lastCursorPosition().block() == b;
        // The row is defined before the first block of its first cell.
        if (cell.column() == 0 && cell.firstCursorPosition().block() == b) {
            rowDefinition(*table, cell.row());
        }
        block(b, true, last ? "\\cell" : "\\par");
        // The row ends after the cell that reaches the last column, counting its span.
        if (last && cell.column() + cell.columnSpan() >= table->columns()) {
            body_.word("\\row");
            body_.raw("\r\n");
        }
    }
}

// The row's cells by where they end: a cell that spans columns ends where the last of them does.
void Writer::rowDefinition(const QTextTable& table, int row) {
    // Each column is 1440 twips unless its width is fixed. For three such columns where cell 0
    // spans two, the loop writes \cellx2880 at column 1 and \cellx4320 at column 2, and none at
    // column 0.
    body_.word("\\trowd");
    body_.word("\\trgaph", 108);
    const QList<QTextLength> widths = table.format().columnWidthConstraints();
    int right = 0;
    for (int column = 0; column < table.columns(); ++column) {
        int twips = kDefaultCellWidth;
        if (column < widths.size() && widths[column].type() == QTextLength::FixedLength) {
            twips = std::clamp(
                static_cast<int>(std::lround(widths[column].rawValue() * kTwipsPerPixel)), 0,
                kMaxCellWidth);
        }
        right += twips;
        const QTextTableCell cell = table.cellAt(row, column);
        if (cell.column() + cell.columnSpan() == column + 1) {
            body_.word("\\cellx", right);
        }
    }
    body_.raw("\r\n");
    para_.reset();  // each row states its paragraphs' format afresh
}

// Hidden text and footnotes, kept by object characters of their own.
void Writer::object(const QTextCharFormat& format) {
    // Object types other than these three are left out.
    switch (format.objectType()) {
        case kHiddenTextObject:
            hiddenText(format);
            break;
        case kFootnoteMarkObject:
            switchTo(stateOf(format));
            body_.word("\\chftn");
            break;
        case kFootnoteObject:
            footnote(format);
            break;
        default:
            break;
    }
}

// The group ends \v together with the text, so current_ still holds outside it.
void Writer::hiddenText(const QTextCharFormat& format) {
    const QString text = format.property(kHiddenText).toString();
    if (text.isEmpty()) {
        return;
    }
    switchTo(stateOf(format));
    body_.raw("{");
    body_.word("\\v");
    body_.text(text);
    body_.raw("}");
}

// The footnote's content, written in this text's fonts and colours; inside its group the
// formats start afresh and end with it.
void Writer::footnote(const QTextCharFormat& format) {
    // The footnote's RTF, kept in a property of the format, is read into a document of its own
    // with the same default font. Its blocks are then written into this body, sharing this text's
    // font and colour tables.
    QTextDocument note;
    note.setUndoRedoEnabled(false);
    note.setDefaultFont(defaultFont_);
    read(format.property(kFootnoteRtf).toByteArray(), note);
    switchTo(stateOf(format));
    // Saved because the group's closing brace brings the reader back to these formats; doc_ is
    // switched so the footnote's pictures resolve from the footnote's document.
    const CharState outside = current_;
    const std::optional<ParaProps> outsidePara = para_;
    const QTextDocument* const outsideDoc = doc_;
    body_.raw("{");
    body_.word("\\footnote");
    body_.word("\\pard");
    body_.word("\\plain");
    // Matches \plain (font 0, 24 half-points, nothing set) and \pard, so a default first paragraph
    // writes no second \pard.
    current_ = CharState{};
    para_ = ParaProps{};
    doc_ = &note;
    blocks(note);
    body_.raw("}");
    current_ = outside;
    para_ = outsidePara;
    doc_ = outsideDoc;
}

void Writer::block(const QTextBlock& block, bool inTable, const char* mark, bool grouped) {
    const QTextList* list = block.textList();
    ParaProps para = paraOf(block.blockFormat(),
                            list ? std::optional<double>(list->format().indent()) : std::nullopt);
    para.inTable = inTable;
    beginBlock(para);
    // Restored after a grouped paragraph, since its closing brace undoes its formats.
    const CharState outside = current_;
    if (grouped) {
        body_.raw("{");
    }
    bool empty = true;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat f = fragment.charFormat();
        const QString text = fragment.text();
        // A fragment of one format may hold several object characters; each stands for one object.
        if (f.objectType() >= QTextFormat::UserObject) {
            for (qsizetype i = 0; i < text.size(); ++i) {
                object(f);
            }
            empty = false;
            continue;
        }
        if (f.isImageFormat()) {
            for (qsizetype i = 0; i < text.size(); ++i) {
                picture(f.toImageFormat());
            }
            empty = false;
            continue;
        }
        if (!text.isEmpty()) {
            textRun(stateOf(f), text);
            empty = false;
        }
    }
    // With nothing written, the block's own character format goes before its mark.
    if (empty) {
        endBlock(true, stateOf(block.charFormat()), mark);
    } else {
        endBlock(false, CharState{}, mark);
    }
    if (grouped) {
        body_.raw("}");
        current_ = outside;
    }
}

QByteArray Writer::header() {
    Out h;
    // \ansicpg1252 matches the \'hh bytes that Out::text writes.
    h.raw("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl");
    for (size_t i = 0; i < fonts_.size(); ++i) {
        h.raw("{");
        h.word("\\f", static_cast<int>(i));
        h.word("\\fnil");
        h.word("\\fcharset", fonts_[i].second);
        // Written with fontName set, so a ';' inside the name cannot end it early.
        h.text(fonts_[i].first, true);
        h.raw(";}");
    }
    h.raw("}\r\n");
    if (!colours_.empty()) {
        // The leading ';' is the empty automatic entry that makes colour indices start at 1.
        h.raw("{\\colortbl ;");
        for (QRgb c : colours_) {
            h.word("\\red", qRed(c));
            h.word("\\green", qGreen(c));
            h.word("\\blue", qBlue(c));
            h.raw(";");
        }
        h.raw("}\r\n");
    }
    h.raw("{\\*\\generator Quillbrook;}\\viewkind4\\uc1");
    return std::move(h.bytes());
}

// The document's first face is font 0, the face that text without a \\f takes.
void Writer::start(const CharState& first, qsizetype characters) {
    current_ = CharState{};
    current_.font = first.font;
    colours_.clear();
    // Text goes out about byte for character, plus the words of its formats.
    body_.reserve(characters + characters / 4 + 256);
}

QByteArray Writer::finish() {
    QByteArray out = header();
    out.append(body_.bytes());
    out.append("}\r\n");
    return out;
}

QByteArray Writer::run(const QTextDocument& doc) {
    QTextBlock first = doc.begin();
    // The empty block before a leading table is not written, so the first format is taken from the
    // block after it.
    if (standsBeforeTable(first)) {
        first = first.next();
    }
    QTextCharFormat firstFormat = first.charFormat();
    // The first fragment that is not a picture sets the starting face; without one the block's
    // format is used.
    for (auto it = first.begin(); !it.atEnd(); ++it) {
        if (!it.fragment().charFormat().isImageFormat()) {
            firstFormat = it.fragment().charFormat();
            break;
        }
    }
    start(stateOf(firstFormat), doc.characterCount());
    blocks(doc);
    return finish();
}

QByteArray Writer::run(const std::vector<ReadParagraph>& paragraphs, const QString& text) {
    // Never empty, since ParagraphSink starts with one paragraph.
    const ReadParagraph& first = paragraphs.front();
    const std::optional<CharProps>& firstProps =
        first.runs.empty() ? first.charFormat : std::optional<CharProps>(first.runs.front().props);
    start(firstProps ? stateOf(*firstProps) : stateOf(QTextCharFormat()), text.size());
    for (const ReadParagraph& p : paragraphs) {
        // A list of the reader's has no indent levels of its own.
        beginBlock(paraOf(blockFormatOf(p.format),
                          p.format.bullet ? std::optional<double>(0.0) : std::nullopt));
        bool empty = true;
        for (const ReadParagraph::Run& r : p.runs) {
            if (r.length > 0) {
                textRun(stateOf(r.props), QStringView(text).mid(r.from, r.length));
                empty = false;
            }
        }
        if (empty) {
            // Unset charFormat counts as the empty format, as it would in the document.
            endBlock(true, p.charFormat ? stateOf(*p.charFormat) : stateOf(QTextCharFormat()));
        } else {
            endBlock(false, CharState{});
        }
    }
    return finish();
}

}  // namespace

QByteArray write(const QTextDocument& doc) {
    return Writer(doc.defaultFont(), doc.indentWidth(), &doc).run(doc);
}

// Nullopt when the bytes are not RTF, or when they hold something that needs a document; the
// caller must then read and write through a QTextDocument.
std::optional<QByteArray> rewrite(const QByteArray& data, const QFont& defaultFont) {
    if (!data.startsWith("{\\rtf")) {
        return std::nullopt;
    }
    ParagraphSink sink;
    parse(data, sink, true);
    if (sink.needsDocument()) {
        return std::nullopt;
    }
    // Indent widths multiply only the indent levels of lists, and the reader's lists have none.
    return Writer(defaultFont, 0, nullptr).run(sink.paragraphs(), sink.text());
}

}  // namespace qb::rtf
