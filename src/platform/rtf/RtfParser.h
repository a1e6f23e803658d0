#pragma once
// The interpreter that the reader and the paragraph extractor share, so that both lay out the
// same paragraphs from the same bytes; RtfLexer.h takes the bytes apart for it.

#include <QByteArray>
#include <QRgb>
#include <QString>
#include <QTextFormat>

#include <vector>

namespace qb::rtf {

// Start: no alignment given, the paragraph's own start side (the left of a left-to-right one,
// the right of a right-to-left one); Left and Right are the sides of the page.
enum class Align { Start, Left, Center, Right, Justify };

// Raised or lowered text (\super, \sub; \up and \dn are taken for them).
enum class Vertical { Normal, Super, Sub };

// The character format as the RTF states it, resolved through the font and colour tables.
struct CharProps {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    QString family;  // empty: none given
    int halfPoints = 24;
    bool automatic = true;  // the colour
    QRgb colour = 0;
    Vertical vertical = Vertical::Normal;
    bool hidden = false;  // \v

    bool operator==(const CharProps&) const = default;
};

struct ParaProps {
    Align align = Align::Start;
    int firstIndent = 0;  // twips, as \fi
    int leftIndent = 0;   // \li
    int rightIndent = 0;  // \ri
    bool bullet = false;
    bool rightToLeft = false;  // \rtlpar (\ltrpar and \pard: left to right)
    bool inTable = false;      // \intbl

    bool operator==(const ParaProps&) const = default;
};

// The largest goal size of a picture that the reader takes, in twips (88 inches).
inline constexpr int kMaxPictureGoal = 31680 * 4;

// A PNG or JPEG picture of the text, with its sizes in RTF units.
struct Picture {
    QByteArray data;
    QByteArray kind;  // "png" or "jpeg"
    int width = 0;    // \picw, \pich: pixels for these kinds
    int height = 0;
    int goalWidth = 0;  // \picwgoal, \pichgoal: twips
    int goalHeight = 0;
    int scaleX = 100;
    int scaleY = 100;
};

// What the interpreter reports. Text never holds paragraph breaks, only tabs and
// QChar::LineSeparator among the control characters; a run of hidden text comes whole, with
// format.hidden set. Every paragraph but the first is announced by startParagraph before its
// content; endParagraph closes the paragraph that an RTF paragraph mark ends (empty when it
// holds nothing) and the unterminated last one.
//
// Tables: startCell announces, in place of startParagraph, the first paragraph of a table cell
// (of a new table, or of a new row after endRow); the cell's further paragraphs come with
// startParagraph, and endRow ends the row, giving where its cells end (twips, as \cellx).
// After endRow the paragraph after the table comes with startParagraph, or the next row with
// startCell.
//
// Footnotes: footnoteMark stands for an automatic footnote number (\chftn). The content of a
// footnote goes to the sink that footnote() gives, as a text of its own, until endFootnote.
class Sink {
  public:
    virtual ~Sink() = default;
    virtual void text(const QString& text, const CharProps& format) = 0;
    virtual void picture(const Picture& picture) = 0;
    virtual void footnoteMark(const CharProps& format, int number) = 0;
    virtual Sink& footnote(const CharProps& format) = 0;
    virtual void endFootnote() = 0;
    virtual void startParagraph() = 0;
    virtual void endParagraph(const ParaProps& paragraph, const CharProps& format, bool empty) = 0;
    virtual void startCell() = 0;
    virtual void endRow(const std::vector<int>& cellRights) = 0;
    // A sink that takes text without formats may offer the string its text goes to, so that
    // printable ASCII text is appended there at once instead of through text().
    virtual QString* plainText() { return nullptr; }
};

// A sink for what is left out (the footnotes of the search's paragraphs).
class NullSink final : public Sink {
  public:
    void text(const QString&, const CharProps&) override {}
    void picture(const Picture&) override {}
    void footnoteMark(const CharProps&, int) override {}
    Sink& footnote(const CharProps&) override { return *this; }
    void endFootnote() override {}
    void startParagraph() override {}
    void endParagraph(const ParaProps&, const CharProps&, bool) override {}
    void startCell() override {}
    void endRow(const std::vector<int>&) override {}
};

// The most cells a table row keeps; further cells' paragraphs go into the last one.
inline constexpr int kMaxCells = 63;

// The formats that the reader gives text and paragraphs in a document.
QTextCharFormat charFormatOf(const CharProps& props);
QTextBlockFormat blockFormatOf(const ParaProps& props);

// Interprets data (which begins with "{\rtf"). With wantFormats false the sink is handed
// default formats, which is all a plain-text consumer needs and saves resolving them.
void parse(const QByteArray& data, Sink& sink, bool wantFormats);

// Whether a character may stand in text: tabs, but no other control characters, no paragraph
// or frame marks of QTextDocument, no object characters and no noncharacters.
bool isTextCharacter(char16_t c);

// Whether the bytes are a picture of the kind they claim: the reader shows only those.
bool isShowablePicture(const QByteArray& data, const QByteArray& kind);

}  // namespace qb::rtf
