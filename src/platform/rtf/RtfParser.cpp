#include "platform/rtf/RtfParser.h"

#include "platform/rtf/CodePage.h"
#include "platform/rtf/RtfLexer.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qb::rtf {

namespace {

constexpr int kMaxIndent = 31680;  // 22 inches, the largest indent word processors allow
constexpr int kMaxHalfPoints = 3276;
constexpr int kMaxCellRight = kMaxIndent * (kMaxCells + 1);

enum class Dest { Text, FontTable, ColorTable, Picture, ListText, Pn, StyleSheet, Style };

struct Group {
    Dest dest = Dest::Text;
    int uc = 1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    Vertical vertical = Vertical::Normal;
    int font = -1;  // -1: the default font
    int halfPoints = 24;
    int colour = -1;  // -1: automatic; else an index into the colour table
    ParaProps para;
    int style = 0;  // the paragraph's (\s)
    bool pnBullet = false;
    bool footnote = false;  // the group holds a footnote's content

    void plain() {
        bold = italic = underline = strike = hidden = false;
        vertical = Vertical::Normal;
        font = -1;
        halfPoints = 24;
        colour = -1;
    }
};

// The character formats that a style gives; those it leaves out come from the style it is
// based on.
struct Style {
    enum Given : unsigned {
        Bold = 1,
        Italic = 2,
        Underline = 4,
        Strike = 8,
        Face = 16,
        Size = 32,
        Colour = 64,
        All = 127,
    };

    Group formats;
    unsigned given = 0;
    int basedOn = -1;
};

// Which formats of a style a word gives.
unsigned givenBy(Word word) {
    switch (word) {
        case Word::Bold:
            return Style::Bold;
        case Word::Italic:
            return Style::Italic;
        case Word::Underline:
        case Word::UnderlineNone:
            return Style::Underline;
        case Word::Strike:
            return Style::Strike;
        case Word::Font:
            return Style::Face;
        case Word::FontSize:
            return Style::Size;
        case Word::Colour:
            return Style::Colour;
        case Word::Plain:
            return Style::All;
        default:
            return 0;
    }
}

void takeFormats(Group& to, const Group& from, unsigned formats) {
    if (formats & Style::Bold) {
        to.bold = from.bold;
    }
    if (formats & Style::Italic) {
        to.italic = from.italic;
    }
    if (formats & Style::Underline) {
        to.underline = from.underline;
    }
    if (formats & Style::Strike) {
        to.strike = from.strike;
    }
    if (formats & Style::Face) {
        to.font = from.font;
    }
    if (formats & Style::Size) {
        to.halfPoints = from.halfPoints;
    }
    if (formats & Style::Colour) {
        to.colour = from.colour;
    }
}

struct Font {
    QString name;
    int charset = -1;
    int codePage = 0;
};

// The words after which a group's text goes elsewhere.
bool startsDestination(Word word) {
    switch (word) {
        case Word::FontTable:
        case Word::ColorTable:
        case Word::Pict:
        case Word::PnText:
        case Word::ListText:
        case Word::Pn:
            return true;
        default:
            return false;
    }
}

bool isPrintableAscii(const char* bytes, qsizetype count) {
    return std::all_of(bytes, bytes + count, [](char c) { return c >= 0x20 && c < 0x7F; });
}

class Parser : public Lexer<Parser> {
  public:
    Parser(const QByteArray& data, Sink& sink, bool wantFormats)
        : Lexer(data.constData(), data.constData() + data.size()),
          sink_(&sink),
          wantFormats_(wantFormats) {
        stack_.emplace_back();  // outside the document's group
    }

    void run();

  private:
    friend class Lexer<Parser>;

    Group& state() { return stack_.back(); }

    // what the lexer hands over
    void openGroup();
    void closeGroup();
    void groupSkipped();
    void controlWord(const WordInfo& found, const ControlWord& read);
    void controlSymbol(char c);
    void hexByte(unsigned char b);
    void binary(const char* data, ptrdiff_t size);
    const char* text(const char* begin, const char* end);
    void skippedWord(const ControlWord&) {}

    void plainByte(unsigned char b);

    void addByte(unsigned char b);
    void addBytes(const char* bytes, qsizetype count, bool ascii);
    void appendUnits(QStringView units);
    void appendChar(char32_t c);
    void appendUtf16(char16_t c);
    void endHalfPair();
    void flushBytes();
    void flushText();
    void endRun();
    void beginContent();
    void paragraphMark();
    void openParagraph();
    void endParagraph();
    void cellMark();
    void rowMark();
    void endRow();
    void footnoteMark();
    void beginFootnote();
    void endFootnote();
    void endText();
    void takeHiddenness();
    void finish();

    int codePageNow();
    int codePageOfFont(int font) const;
    CodePageDecoder& decoder(int codePage);
    CharProps resolved();
    void endFontEntry();
    void endColourEntry();
    void emitPicture();
    void endListText();
    void beginStyle();
    void endStyle();
    void applyStyle(int number);

    Sink* sink_;  // of the footnote being read, else of the text
    bool wantFormats_;

    std::vector<Group> stack_;
    int ansiCodePage_ = 1252;
    int defaultFont_ = 0;
    QHash<int, Font> fonts_;
    // The code page of the font last asked for; forgotten when a font or the ANSI code page
    // changes.
    int cachedFont_ = INT_MIN;
    int cachedCodePage_ = 0;
    std::vector<std::optional<QRgb>> colours_;

    // font table entry being read
    int fontEntry_ = INT_MIN;
    Font font_;
    // colour table entry being read
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colourGiven_ = false;
    // the styles of the style sheet by number, and the entry being read
    std::map<int, Style> styles_;
    Style style_;
    std::optional<int> styleNumber_;

    // bytes waiting for their code page, and where their characters go
    QByteArray bytes_;
    int bytesCodePage_ = 0;
    std::map<int, std::unique_ptr<CodePageDecoder>> decoders_;
    CodePageDecoder* lastDecoder_ = nullptr;
    QString decoded_;         // kept between flushes so that its buffer is reused
    QString text_;            // text of the current run
    bool runHidden_ = false;  // the run is hidden text
    QString listText_;        // a \pntext or \listtext copy of a bullet or number
    char16_t highSurrogate_ = 0;
    int skip_ = 0;  // characters still to skip after \uN

    Picture picture_;
    int nibble_ = -1;

    bool closed_ = false;      // the last paragraph has been ended by a mark
    bool empty_ = true;        // the current paragraph has no content yet
    bool listBullet_ = false;  // a bullet copy was met in the current paragraph

    bool cellOpen_ = false;        // a table cell has begun and its \cell has not come
    bool rowOpen_ = false;         // a table row has cells and its \row has not come
    std::vector<int> cellRights_;  // of the row being defined

    // While a footnote is read: where the text around it stands.
    struct Outside {
        Sink* sink;
        bool closed, empty, listBullet, cellOpen, rowOpen;
        std::vector<int> cellRights;
    };
    std::optional<Outside> outside_;
    int footnotes_ = 0;  // begun so far
};

void Parser::run() {
    lex();
    finish();
}

void Parser::openGroup() {
    flushBytes();
    endRun();
    skip_ = 0;
    Group next = state();
    next.pnBullet = false;
    next.footnote = false;
    stack_.push_back(next);
    if (next.dest == Dest::StyleSheet) {
        beginStyle();
    }
}

void Parser::closeGroup() {
    flushBytes();
    skip_ = 0;
    const Dest dest = state().dest;
    if (stack_.size() >= 2 && stack_[stack_.size() - 2].dest != dest) {
        endHalfPair();
    }
    switch (dest) {
        case Dest::FontTable:
            if (!font_.name.isEmpty() || fontEntry_ != INT_MIN) {
                endFontEntry();
            }
            break;
        case Dest::Picture:
            if (stack_.size() >= 2 && stack_[stack_.size() - 2].dest != Dest::Picture) {
                emitPicture();
            }
            break;
        case Dest::ListText:
            if (stack_.size() >= 2 && stack_[stack_.size() - 2].dest != Dest::ListText) {
                endListText();
            }
            break;
        case Dest::Style:
            if (stack_.size() >= 2 && stack_[stack_.size() - 2].dest == Dest::StyleSheet) {
                endStyle();
            }
            break;
        default:
            break;
    }
    if (state().footnote) {
        endFootnote();
    }
    endRun();
    const bool bullet = dest == Dest::Pn && state().pnBullet;
    stack_.pop_back();
    if (bullet) {
        state().para.bullet = true;
    }
}

void Parser::groupSkipped() {
    if (state().footnote) {
        endFootnote();
    }
    stack_.pop_back();
}

void Parser::controlSymbol(char c) {
    switch (c) {
        case '\\':
        case '{':
        case '}':
            plainByte(static_cast<unsigned char>(c));
            return;
        case '~':
            flushBytes();
            appendChar(0x00A0);
            return;
        case '-':
            flushBytes();
            appendChar(0x00AD);
            return;
        case '_':
            flushBytes();
            appendChar(0x2011);
            return;
        default:
            return;
    }
}

void Parser::controlWord(const WordInfo& found, const ControlWord& read) {
    Group& g = state();
    const Word word = found.word;
    const bool hasParam = read.hasParam;
    const long long param = read.value;
    const bool on = !hasParam || param != 0;
    const int value = clampInt(param, INT_MIN + 1, INT_MAX);

    switch (word) {
        case Word::Unicode: {
            flushBytes();
            const auto unit = static_cast<char16_t>(static_cast<unsigned>(value) & 0xFFFF);
            if (g.dest == Dest::Text || g.dest == Dest::ListText || g.dest == Dest::FontTable) {
                appendUtf16(unit);
            }
            skip_ = g.uc;
            return;
        }
        case Word::UnicodeSkip:
            g.uc = clampInt(param, 0, 10);
            return;
        case Word::Tab:
            flushBytes();
            appendChar(u'\t');
            return;
        case Word::Line:
            flushBytes();
            appendChar(QChar::LineSeparator);
            return;
        case Word::Char:
            flushBytes();
            appendChar(found.ch);
            return;
        default:
            break;
    }

    flushBytes();
    if (startsDestination(word)) {
        endHalfPair();
    }
    endRun();
    skip_ = 0;
    if (g.dest == Dest::Style) {
        style_.given |= givenBy(word);
    }
    switch (word) {
        case Word::FontTable:
            g.dest = Dest::FontTable;
            fontEntry_ = INT_MIN;
            font_ = {};
            break;
        case Word::ColorTable:
            g.dest = Dest::ColorTable;
            red_ = green_ = blue_ = 0;
            colourGiven_ = false;
            break;
        case Word::Pict:
            if (g.dest == Dest::Text) {
                g.dest = Dest::Picture;
                picture_ = {};
                nibble_ = -1;
            } else {
                skipGroup();
            }
            break;
        case Word::PnText:
        case Word::ListText:
            if (g.dest == Dest::Text) {
                g.dest = Dest::ListText;
                listText_.clear();
            } else {
                skipGroup();
            }
            break;
        case Word::Pn:
            g.dest = Dest::Pn;
            break;
        case Word::ShpPict:
            break;  // its \pict is the picture itself
        case Word::StyleSheet:
            g.dest = Dest::StyleSheet;
            break;
        case Word::ParagraphStyle:
        case Word::CharacterStyle:
            if (g.dest == Dest::Style) {
                styleNumber_ = value;
            } else if (g.dest == Dest::Text || g.dest == Dest::ListText) {
                if (word == Word::ParagraphStyle) {
                    g.style = value;
                }
                applyStyle(value);
            }
            break;
        case Word::OtherStyle:
            if (g.dest == Dest::Style) {
                styleNumber_.reset();
            }
            break;
        case Word::StyleBase:
            if (g.dest == Dest::Style) {
                style_.basedOn = value;
            }
            break;
        case Word::Footnote:
            if (g.dest == Dest::Text && !outside_) {
                beginFootnote();
            } else {
                skipGroup();
            }
            break;
        case Word::FootnoteMark:
            if (g.dest == Dest::Text && !g.hidden) {
                footnoteMark();
            }
            break;
        case Word::SkipDest:
            skipGroup();
            break;
        case Word::Bold:
            g.bold = on;
            break;
        case Word::Italic:
            g.italic = on;
            break;
        case Word::Underline:
            g.underline = on;
            break;
        case Word::UnderlineNone:
            g.underline = false;
            break;
        case Word::Strike:
            g.strike = on;
            break;
        case Word::Plain:
            g.plain();
            if (g.dest != Dest::Style) {
                applyStyle(g.style);
            }
            break;
        case Word::Font:
            if (g.dest == Dest::FontTable) {
                if (fontEntry_ != INT_MIN || !font_.name.isEmpty()) {
                    endFontEntry();
                }
                fontEntry_ = value;
            } else if (hasParam) {
                g.font = value;
            }
            break;
        case Word::FontSize:
            g.halfPoints = hasParam && param > 0 ? clampInt(param, 2, kMaxHalfPoints) : 24;
            break;
        case Word::Colour:
            g.colour = hasParam ? clampInt(param, -1, INT_MAX) : -1;
            break;
        case Word::Hidden:
            g.hidden = on;
            break;
        case Word::Super:
            g.vertical = Vertical::Super;
            break;
        case Word::Sub:
            g.vertical = Vertical::Sub;
            break;
        case Word::NoSuperSub:
            g.vertical = Vertical::Normal;
            break;
        case Word::Up:
        case Word::Down:
            // Raised or lowered by half points: shown and kept as super- or subscript.
            if (hasParam && param == 0) {
                g.vertical = Vertical::Normal;
            } else {
                g.vertical = (word == Word::Up) == (param >= 0) ? Vertical::Super : Vertical::Sub;
            }
            break;
        case Word::Pard:
            g.para = {};
            g.style = 0;
            break;
        case Word::RightToLeft:
            g.para.rightToLeft = true;
            break;
        case Word::LeftToRight:
            g.para.rightToLeft = false;
            break;
        case Word::AlignLeft:
            g.para.align = Align::Left;
            break;
        case Word::AlignCenter:
            g.para.align = Align::Center;
            break;
        case Word::AlignRight:
            g.para.align = Align::Right;
            break;
        case Word::AlignJustify:
            g.para.align = Align::Justify;
            break;
        case Word::FirstIndent:
            g.para.firstIndent = clampInt(param, -kMaxIndent, kMaxIndent);
            break;
        case Word::LeftIndent:
            g.para.leftIndent = clampInt(param, -kMaxIndent, kMaxIndent);
            break;
        case Word::RightIndent:
            g.para.rightIndent = clampInt(param, -kMaxIndent, kMaxIndent);
            break;
        case Word::Par:
            if (g.dest == Dest::Text) {
                paragraphMark();
            }
            break;
        case Word::SoftPar:
            if (g.dest == Dest::Text && !closed_ && !empty_) {
                paragraphMark();
            }
            break;
        case Word::RowDefaults:
            cellRights_.clear();
            break;
        case Word::CellRight:
            if (cellRights_.size() < size_t{kMaxCells}) {
                cellRights_.push_back(clampInt(param, -kMaxCellRight, kMaxCellRight));
            }
            break;
        case Word::InTable:
            g.para.inTable = true;
            break;
        case Word::Cell:
            if (g.dest == Dest::Text) {
                cellMark();
            }
            break;
        case Word::Row:
            if (g.dest == Dest::Text) {
                rowMark();
            }
            break;
        case Word::Ansi:
            ansiCodePage_ = 1252;
            cachedFont_ = INT_MIN;
            break;
        case Word::Mac:
            ansiCodePage_ = 10000;
            cachedFont_ = INT_MIN;
            break;
        case Word::Pc:
            ansiCodePage_ = 437;
            cachedFont_ = INT_MIN;
            break;
        case Word::Pca:
            ansiCodePage_ = 850;
            cachedFont_ = INT_MIN;
            break;
        case Word::AnsiCodePage:
            if (hasParam && param > 0 && param < 100000) {
                ansiCodePage_ = value;
                cachedFont_ = INT_MIN;
            }
            break;
        case Word::DefaultFont:
            defaultFont_ = value;
            break;
        case Word::Charset:
            if (g.dest == Dest::FontTable) {
                font_.charset = value;
            }
            break;
        case Word::FontCodePage:
            if (g.dest == Dest::FontTable && param > 0 && param < 100000) {
                font_.codePage = value;
            }
            break;
        case Word::Red:
        case Word::Green:
        case Word::Blue:
            if (g.dest == Dest::ColorTable) {
                (word == Word::Red     ? red_
                 : word == Word::Green ? green_
                                       : blue_) = clampInt(param, 0, 255);
                colourGiven_ = true;
            }
            break;
        case Word::PngBlip:
        case Word::JpegBlip:
        case Word::OtherBlip:
            if (g.dest == Dest::Picture) {
                picture_.kind = word == Word::PngBlip    ? "png"
                                : word == Word::JpegBlip ? "jpeg"
                                                         : "other";
            }
            break;
        case Word::PicW:
            picture_.width = clampInt(param, 0, INT_MAX);
            break;
        case Word::PicH:
            picture_.height = clampInt(param, 0, INT_MAX);
            break;
        case Word::PicWGoal:
            picture_.goalWidth = clampInt(param, 0, kMaxPictureGoal);
            break;
        case Word::PicHGoal:
            picture_.goalHeight = clampInt(param, 0, kMaxPictureGoal);
            break;
        case Word::PicScaleX:
            picture_.scaleX = clampInt(param, 1, 1000);
            break;
        case Word::PicScaleY:
            picture_.scaleY = clampInt(param, 1, 1000);
            break;
        case Word::PnBullet:
            if (g.dest == Dest::Pn) {
                g.pnBullet = true;
            }
            break;
        default:
            break;
    }
}

void Parser::binary(const char* data, ptrdiff_t size) {
    flushBytes();
    if (state().dest == Dest::Picture) {
        picture_.data.append(data, size);
    } else if (size > 0 && skip_ > 0) {
        --skip_;  // binary data counts as one character of a \u fallback
    }
}

void Parser::plainByte(unsigned char b) {
    switch (state().dest) {
        case Dest::Picture: {
            const int v = hexValue(static_cast<char>(b));
            if (v < 0) {
                return;
            }
            if (nibble_ < 0) {
                nibble_ = v;
            } else {
                picture_.data.append(static_cast<char>(nibble_ * 16 + v));
                nibble_ = -1;
            }
            return;
        }
        case Dest::FontTable:
            if (b == ';') {
                endFontEntry();
                return;
            }
            break;
        case Dest::ColorTable:
            if (b == ';') {
                endColourEntry();
            }
            return;
        default:
            break;
    }
    if (b == '\t') {
        flushBytes();
        appendChar(u'\t');
        return;
    }
    if (b < 0x20 || b == 0x7F) {
        return;
    }
    addByte(b);
}

void Parser::hexByte(unsigned char b) {
    const Dest d = state().dest;
    if (d == Dest::Text || d == Dest::ListText || d == Dest::FontTable) {
        if (b < 0x20 && b != '\t') {
            if (skip_ > 0) {
                --skip_;
            }
            return;
        }
        addByte(b);
    }
}

void Parser::addByte(unsigned char b) {
    if (skip_ > 0) {
        --skip_;
        return;
    }
    const Dest d = state().dest;
    if (d != Dest::Text && d != Dest::ListText && d != Dest::FontTable) {
        return;
    }
    if (d == Dest::ListText && state().hidden) {
        return;
    }
    const char c = static_cast<char>(b);
    addBytes(&c, 1, isPrintableAscii(&c, 1));
}

// Bytes of the current destination that are to be kept, all in the same code page.
void Parser::addBytes(const char* bytes, qsizetype count, bool ascii) {
    const int cp = codePageNow();
    if (!bytes_.isEmpty() && cp != bytesCodePage_) {
        flushBytes();
    }
    const Dest d = state().dest;
    endHalfPair();
    if (d == Dest::Text) {
        takeHiddenness();
        beginContent();
    }
    bytesCodePage_ = cp;
    if (ascii && bytes_.isEmpty() && d != Dest::FontTable && decoder(cp).keepsAscii()) {
        // Plain English text, the bulk of a diary, needs no decoding.
        QString* out = d == Dest::ListText ? &listText_ : &text_;
        if (d == Dest::Text && text_.isEmpty() && !runHidden_) {
            if (QString* direct = sink_->plainText()) {
                out = direct;
            }
        }
        out->append(QLatin1StringView(bytes, count));
        return;
    }
    bytes_.append(bytes, count);
}

// Text is mostly long runs of plain bytes between control words; this takes a whole run at
// once with the same rules as plainByte and addByte apply to each of its bytes: control bytes
// are dropped, a \uN fallback is skipped, the rest waits for its code page.
const char* Parser::text(const char* begin, const char* end) {
    const Dest d = state().dest;
    if ((d != Dest::Text && d != Dest::ListText) || *begin == '\t') {
        plainByte(static_cast<unsigned char>(*begin));
        return begin + 1;
    }
    const bool keep = d == Dest::Text || !state().hidden;
    const char* at = begin;
    while (at < end) {
        ByteClass kind = byteClass(*at);
        if (kind == ByteClass::Stop) {
            break;
        }
        if (kind == ByteClass::Control) {
            ++at;
            continue;
        }
        bool ascii = kind == ByteClass::Ascii;
        const char* stop = at + 1;
        for (; stop < end; ++stop) {
            kind = byteClass(*stop);
            if (kind == ByteClass::High) {
                ascii = false;
            } else if (kind != ByteClass::Ascii) {
                break;
            }
        }
        if (skip_ > 0) {
            const auto skipped = std::min<ptrdiff_t>(skip_, stop - at);
            skip_ -= static_cast<int>(skipped);
            at += skipped;
        }
        if (keep && at < stop) {
            addBytes(at, stop - at, ascii);
        }
        at = stop;
    }
    return at;
}

int Parser::codePageNow() {
    const Group& g = state();
    if (g.dest == Dest::FontTable) {
        if (font_.codePage > 0) {
            return font_.codePage;
        }
        const int cp = codePageOfCharset(font_.charset);
        return cp != 0 ? cp : ansiCodePage_;
    }
    const int font = g.font >= 0 ? g.font : defaultFont_;
    if (font != cachedFont_) {
        cachedFont_ = font;
        cachedCodePage_ = codePageOfFont(font);
    }
    return cachedCodePage_;
}

int Parser::codePageOfFont(int font) const {
    const auto found = fonts_.constFind(font);
    if (found != fonts_.constEnd()) {
        if (found->codePage > 0) {
            return found->codePage;
        }
        if (const int cp = codePageOfCharset(found->charset); cp != 0) {
            return cp;
        }
    }
    return ansiCodePage_;
}

CodePageDecoder& Parser::decoder(int codePage) {
    if (lastDecoder_ != nullptr && lastDecoder_->codePage() == codePage) {
        return *lastDecoder_;
    }
    auto& d = decoders_[codePage];
    if (!d) {
        d = std::make_unique<CodePageDecoder>(codePage);
    }
    lastDecoder_ = d.get();
    return *d;
}

void Parser::flushBytes() {
    if (bytes_.isEmpty()) {
        return;
    }
    decoded_.resize(0);
    decoder(bytesCodePage_).decode(bytes_, decoded_);
    bytes_.resize(0);
    appendUnits(decoded_);
}

// As appendUtf16 for each unit, with the runs of ordinary characters appended whole.
void Parser::appendUnits(QStringView units) {
    const Dest d = state().dest;
    if (d != Dest::Text && d != Dest::ListText && d != Dest::FontTable) {
        return;
    }
    if (d == Dest::ListText && state().hidden) {
        return;
    }
    if (d == Dest::Text) {
        takeHiddenness();
    }
    QString& out = d == Dest::Text ? text_ : d == Dest::ListText ? listText_ : font_.name;
    const auto ordinary = [](char16_t c) {
        if (c >= 0x20 && c < 0x7F) {
            return true;
        }
        return !QChar::isSurrogate(c) && (isTextCharacter(c) || c == QChar::LineSeparator);
    };
    const char16_t* u = units.utf16();
    const qsizetype n = units.size();
    qsizetype i = 0;
    while (i < n) {
        qsizetype j = i;
        while (j < n && ordinary(u[j])) {
            ++j;
        }
        if (j > i) {
            endHalfPair();
            if (d == Dest::Text) {
                beginContent();
            }
            out.append(QStringView(u + i, j - i));
            i = j;
        }
        if (i < n) {
            appendUtf16(u[i++]);
        }
    }
}

void Parser::appendChar(char32_t c) {
    if (c > 0xFFFF) {
        appendUtf16(QChar::highSurrogate(c));
        appendUtf16(QChar::lowSurrogate(c));
        return;
    }
    appendUtf16(static_cast<char16_t>(c));
}

// Takes one UTF-16 unit; a surrogate pair arrives in two calls. Half a pair is no character:
// it shows as U+FFFD, as other readers show it, and never as a lone surrogate in the page.
void Parser::appendUtf16(char16_t c) {
    const Dest d = state().dest;
    if (d != Dest::Text && d != Dest::ListText && d != Dest::FontTable) {
        return;
    }
    if (d == Dest::ListText && state().hidden) {
        return;
    }
    if (d == Dest::Text) {
        takeHiddenness();
    }
    QString& out = d == Dest::Text ? text_ : d == Dest::ListText ? listText_ : font_.name;
    if (QChar::isLowSurrogate(c) && highSurrogate_ != 0) {
        if (d == Dest::Text) {
            beginContent();
        }
        out.append(QChar(highSurrogate_));
        out.append(QChar(c));
        highSurrogate_ = 0;
        return;
    }
    endHalfPair();
    if (QChar::isHighSurrogate(c)) {
        highSurrogate_ = c;
        return;
    }
    if (QChar::isLowSurrogate(c)) {
        c = QChar::ReplacementCharacter;
    }
    if (!isTextCharacter(c) && c != QChar::LineSeparator) {
        return;
    }
    if (d == Dest::Text) {
        beginContent();
    }
    out.append(QChar(c));
}

// A high surrogate that no low one followed, where something else comes.
void Parser::endHalfPair() {
    if (highSurrogate_ != 0) {
        highSurrogate_ = 0;
        appendUtf16(QChar::ReplacementCharacter);
    }
}

void Parser::beginContent() {
    if (empty_) {
        openParagraph();
    }
    empty_ = false;
}

// Announces the paragraph whose content or mark comes next. The first paragraph of a table cell
// opens the cell; a paragraph outside the table ends a row that its \row did not end.
void Parser::openParagraph() {
    const bool inTable = state().para.inTable;
    if (rowOpen_ && !cellOpen_ && !inTable) {
        endRow();
    }
    if (inTable && !cellOpen_) {
        flushText();
        sink_->startCell();
        cellOpen_ = rowOpen_ = true;
        closed_ = false;
        return;
    }
    if (closed_) {
        flushText();
        sink_->startParagraph();
        closed_ = false;
    }
}

// A run of text is hidden throughout or shown throughout.
void Parser::takeHiddenness() {
    if (state().hidden != runHidden_) {
        flushText();
        runHidden_ = state().hidden;
    }
}

// Where the format may change, the text so far is handed over in its own format; a sink that
// takes no formats gets longer runs instead.
void Parser::endRun() {
    // Hidden text ends its run there either way, so that it makes the same pieces for all.
    if (wantFormats_ || runHidden_) {
        flushText();
    }
}

void Parser::flushText() {
    if (text_.isEmpty()) {
        return;
    }
    CharProps props = resolved();
    props.hidden = runHidden_;
    sink_->text(text_, props);
    text_.resize(0);  // keeps the buffer for the next run
}

CharProps Parser::resolved() {
    CharProps props;
    if (!wantFormats_) {
        return props;
    }
    const Group& g = state();
    props.bold = g.bold;
    props.italic = g.italic;
    props.underline = g.underline;
    props.strike = g.strike;
    props.vertical = g.vertical;
    props.halfPoints = g.halfPoints;
    auto font = fonts_.constFind(g.font >= 0 ? g.font : defaultFont_);
    if (font == fonts_.constEnd()) {
        font = fonts_.constFind(defaultFont_);
    }
    if (font != fonts_.constEnd()) {
        props.family = font->name;
    }
    if (g.colour >= 0 && static_cast<size_t>(g.colour) < colours_.size() &&
        colours_[static_cast<size_t>(g.colour)]) {
        props.automatic = false;
        props.colour = *colours_[static_cast<size_t>(g.colour)];
    }
    return props;
}

void Parser::paragraphMark() {
    endHalfPair();
    flushText();
    if (empty_) {
        openParagraph();
    }
    endParagraph();
}

void Parser::endParagraph() {
    ParaProps para = state().para;
    para.bullet = para.bullet || listBullet_;
    sink_->endParagraph(para, resolved(), empty_);
    closed_ = true;
    empty_ = true;
    listBullet_ = false;
}

// \cell ends a paragraph and the cell it is in (an empty one of a table paragraph opens the
// cell first); outside a table cell it is a paragraph mark.
void Parser::cellMark() {
    paragraphMark();
    cellOpen_ = false;
}

// \row ends the row; text after its last \cell is one more cell. Outside a table it ends a
// paragraph that has content.
void Parser::rowMark() {
    if (!rowOpen_) {
        if (!closed_ && !empty_) {
            paragraphMark();
        }
        return;
    }
    flushText();
    if (cellOpen_ && !empty_) {
        cellMark();
    }
    endRow();
}

void Parser::endRow() {
    flushText();
    sink_->endRow(cellRights_);
    rowOpen_ = cellOpen_ = false;
    closed_ = true;
    empty_ = true;
}

void Parser::footnoteMark() {
    flushText();
    beginContent();
    sink_->footnoteMark(resolved(), outside_ ? footnotes_ : footnotes_ + 1);
}

// The rest of the group is a footnote's content: a text of its own, with its own paragraphs,
// which the text around it takes as one piece where the footnote stands.
void Parser::beginFootnote() {
    flushText();
    beginContent();
    Group& g = state();
    outside_ =
        Outside{sink_, closed_, empty_, listBullet_, cellOpen_, rowOpen_, std::move(cellRights_)};
    cellRights_.clear();
    sink_ = &sink_->footnote(resolved());
    closed_ = false;
    empty_ = true;
    listBullet_ = cellOpen_ = rowOpen_ = false;
    g.para = {};
    g.footnote = true;
    ++footnotes_;
}

void Parser::endFootnote() {
    endText();
    state().footnote = false;
    Outside o = std::move(*outside_);
    outside_.reset();
    sink_ = o.sink;
    closed_ = o.closed;
    empty_ = o.empty;
    listBullet_ = o.listBullet;
    cellOpen_ = o.cellOpen;
    rowOpen_ = o.rowOpen;
    cellRights_ = std::move(o.cellRights);
    sink_->endFootnote();
}

// Ends the last paragraph, and the row, of the text being read.
void Parser::endText() {
    flushBytes();
    endHalfPair();
    flushText();
    if (!closed_ && !empty_) {
        endParagraph();
    }
    if (rowOpen_) {
        endRow();
    }
}

void Parser::finish() {
    if (outside_) {
        endFootnote();
    }
    endText();
}

void Parser::endFontEntry() {
    flushBytes();
    if (fontEntry_ != INT_MIN) {
        Font f = font_;
        f.name = f.name.trimmed();
        fonts_.insert(fontEntry_, f);
        cachedFont_ = INT_MIN;
    }
    fontEntry_ = INT_MIN;
    font_ = {};
}

void Parser::endColourEntry() {
    if (colourGiven_) {
        colours_.emplace_back(qRgb(red_, green_, blue_));
    } else {
        colours_.emplace_back(std::nullopt);
    }
    red_ = green_ = blue_ = 0;
    colourGiven_ = false;
}

void Parser::emitPicture() {
    if (state().hidden || !isShowablePicture(picture_.data, picture_.kind)) {
        picture_ = {};
        return;
    }
    // The picture belongs to the text around its group.
    const Dest saved = state().dest;
    state().dest = Dest::Text;
    flushText();
    beginContent();
    state().dest = saved;
    sink_->picture(picture_);
    picture_ = {};
}

// A copy of a bullet marks the paragraph as a bulleted one; a copy of a number stays text,
// since the page has no numbering of its own to show it.
void Parser::endListText() {
    const QString mark = listText_.trimmed();
    if (mark.size() == 1 && !mark.front().isLetterOrNumber()) {
        listBullet_ = true;
    } else if (!mark.isEmpty()) {
        state().dest = Dest::Text;
        for (QChar c : listText_) {
            appendUtf16(c.unicode());
        }
        flushText();
    }
    listText_.clear();
}

// An entry of the style sheet: a style of paragraphs (style 0 unless it says otherwise) or of
// characters; its formats start from none.
void Parser::beginStyle() {
    Group& g = state();
    g.dest = Dest::Style;
    g.plain();
    style_ = {};
    styleNumber_ = 0;
}

void Parser::endStyle() {
    if (styleNumber_) {
        style_.formats = state();
        styles_.insert_or_assign(*styleNumber_, style_);
    }
    styleNumber_.reset();
}

// The formats a style gives, and those of the styles it is based on, replace the current ones;
// the formats none of them gives stay.
void Parser::applyStyle(int number) {
    Group& g = state();
    unsigned wanted = Style::All;
    // A chain of bases is short; a bound keeps a circle of them from running on.
    for (int depth = 0; depth < 16 && wanted != 0; ++depth) {
        const auto found = styles_.find(number);
        if (found == styles_.end()) {
            return;
        }
        const Style& style = found->second;
        takeFormats(g, style.formats, style.given & wanted);
        wanted &= ~style.given;
        number = style.basedOn;
    }
}

}  // namespace

void parse(const QByteArray& data, Sink& sink, bool wantFormats) {
    Parser(data, sink, wantFormats).run();
}

// QTextDocument would take some of these for structure (paragraph and frame marks, objects).
bool isTextCharacter(char16_t c) {
    if (c < 0x20) {
        return c == u'\t';
    }
    if (c == 0x7F || c == 0x2029 || c == 0xFFFC || c == 0xFFFE || c == 0xFFFF) {
        return false;
    }
    return !(c >= 0xFDD0 && c <= 0xFDEF);
}

bool isShowablePicture(const QByteArray& data, const QByteArray& kind) {
    if (kind == "png") {
        return data.startsWith("\x89PNG\r\n\x1a\n");
    }
    if (kind == "jpeg") {
        return data.startsWith("\xFF\xD8\xFF");
    }
    return false;
}

}  // namespace qb::rtf
