// The reader, the paragraph extractor that shares its rules, and their robustness.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextList>

#include "platform/rtf/Rtf.h"
#include "platform/rtf/RtfTestSupport.h"

namespace qb::rtf {
namespace {

using test::editorLines;
using test::fixture;

// Wraps a body in the smallest document header the cases need: \rtf1, \ansi, default font 0 and a
// font table with font 0 named Arial, then closes the outer group. For example, doc("a\\par")
// gives {\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}a\par}, so a body's own text and words are read
// with a font already set and a code page taken from \ansi.
QByteArray doc(const char* body) {
    return QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}") + body + "}";
}

// One text case: a name shown through SCOPED_TRACE when a check fails, the input bytes, and the
// lines both the editor and the paragraph extractor must give for them.
struct TextCase {
    const char* name;
    // Not always RTF: some cases hand in plain text or nothing at all, to show the reader's way of
    // telling the two apart.
    QByteArray rtf;
    // One entry per paragraph, without line ends; an input with no text still gives one empty
    // line.
    QStringList lines;
};

// The table is built once, on first call, as a function-local static, and is returned by
// reference, so the test loops over it without copying the QByteArrays and string lists.
const std::vector<TextCase>& textCases() {
    // Line ends inside a paragraph, such as \line, are not part of this table: they join the
    // paragraph's text, as the "line break and tab" case shows with {"a", "b\tc"}.
    static const std::vector<TextCase> cases = {
        {"every mark ends a paragraph", doc("a\\par b\\par"), {"a", "b"}},
        {"text after the last mark makes one more", doc("a\\par b"), {"a", "b"}},
        {"a trailing empty paragraph", doc("a\\par\\par"), {"a", ""}},
        {"empty document", doc(""), {""}},
        {"empty input", QByteArray(), {""}},
        {"line break and tab", doc("a\\line b\\tab c\\par"), {"a", "b\tc"}},
        {"control word delimiters", doc("\\b bold\\b0  x\\par"), {"bold x"}},
        {"escaped specials", doc("\\{x\\}\\\\\\~y\\par"), {"{x}\\ y"}},
        {"unicode with fallback",
         doc("\\u1046?\\uc2\\u1046xy z\\uc0\\u1046 q"),
         {QString::fromUtf16(u"ЖЖ zЖq")}},
        {"the fallback count is group-scoped",
         doc("{\\uc2 \\u1046ab}\\u1046?c"),
         {QString::fromUtf16(u"ЖЖc")}},
        {"surrogate pairs, signed and unsigned",
         doc("\\u-10179?\\u-8704?\\u55357?\\u56832?"),
         {QString::fromUtf16(u"😀😀")}},
        // Half a pair alone, before another character, another high half, a paragraph mark,
        // a list's mark or the end.
        {"half a surrogate pair shows as U+FFFD",
         doc("a\\u-10179?b\\u56832?c\\u55357?\\u55357?\\u56832?d\\u55357?\\par "
             "\\u55357?{\\pntext\\'b7\\tab}e\\u55357?"),
         {QString::fromUtf16(u"a\uFFFDb\uFFFDc\uFFFD\U0001F600d\uFFFD"),
          QString::fromUtf16(u"\uFFFDe\uFFFD")}},
        {"cp1252 bytes", doc("caf\\'e9 \\'80\\'93"), {QString::fromUtf16(u"café €“")}},
        {"the font's charset decides the code page",
         "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset204 Arial;}{\\f1\\fcharset0 "
         "Arial;}}\\f0\\'cf\\'f0\\f1\\'e9}",
         {QString::fromUtf16(u"Прé")}},
        {"ansicpg for fonts without a charset",
         "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}\\'cf}",
         {QString::fromUtf16(u"П")}},
        {"double-byte code pages",
         "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\'82\\'a0\\'82\\'a2}",
         {QString::fromUtf16(u"あい")}},
        {"Hebrew letters that a combining mark might follow",
         "{\\rtf1\\ansi\\ansicpg1255{\\fonttbl{\\f0\\fnil\\fcharset177 Tahoma;}}\\pard\\rtlpar\\f0 "
         "\\'f9\\'ec\\'e5\\'ed \\'e9\\'e5\\'ee\\'ef\\par}",
         {QString::fromUtf16(u"שלום יומן")}},
        {"Vietnamese letters that a combining mark might follow",
         "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset163 Arial;}}\\f0 Nh\\'e2t k\\'fd\\par}",
         {QString::fromUtf16(u"Nhât kư")}},
        {"bullet copies are not text",
         doc("{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}One\\par"),
         {"One"}},
        {"number copies are text", doc("{\\listtext 1.\\tab}One\\par"), {"1.\tOne"}},
        {"field results are text, instructions are not",
         doc("{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}\\par"),
         {"link"}},
        {"ignorable and skipped destinations",
         doc("{\\*\\unknown hidden}{\\info{\\title t}}{\\stylesheet{\\s0 Normal;}}"
             "{\\*\\generator g;}{\\header h}shown\\par"),
         {"shown"}},
        // Kept by object characters, whose text is not searched.
        {"hidden text", doc("a{\\v hidden}b\\par"), {QString::fromUtf16(u"a\uFFFCb")}},
        {"hidden text that ends its group twice",
         doc("a{\\v x}{\\v y}\\v z\\line\\v0 b\\par"),
         {QString::fromUtf16(u"a\uFFFC\uFFFC\uFFFCb")}},
        {"a footnote and its numbers",
         doc("a{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} note\\par more}b"
             "{\\*\\footnote starred}c"),
         {QString::fromUtf16(u"a\uFFFC\uFFFCb\uFFFCc")}},
        // A table at the start of the text has an empty paragraph before it.
        {"table cells",
         doc("\\trowd\\cellx100\\cellx200\\intbl A\\cell B\\cell\\row\\pard after\\par"),
         {"", "A", "B", "after"}},
        {"a table after a paragraph, and the paragraph after it",
         doc("x\\par\\trowd\\cellx100\\intbl A\\par A2\\cell\\row"),
         {"x", "A", "A2", ""}},
        {"rows of different lengths",
         doc("\\intbl A\\cell\\row\\intbl B\\cell C\\cell D\\cell\\row\\intbl E\\cell\\row"),
         {"", "A", "B", "C", "D", "E", ""}},
        {"a cell outside a table row is a paragraph mark",
         doc("a\\cell b\\row c"),
         {"a", "b", "c"}},
        {"binary data is never text", doc("a{\\*\\x\\bin3 }}}}b\\bin2 {}c\\par"), {"abc"}},
        {"a picture the reader cannot show is dropped",
         doc("a{\\pict\\wmetafile8\\picw10 0102030405}b{\\nonshppict{\\pict 00}}c\\par"),
         {"abc"}},
        {"a picture is one object character",
         doc("a{\\*\\shppict{\\pict\\pngblip 89504e470d0a1a0a0000}}b\\par"),
         {QString::fromUtf16(u"a\uFFFCb")}},
        {"unknown words are ignored", doc("\\foo12 a\\bar-3 b"), {"ab"}},
        {"unbalanced and truncated braces", "{\\rtf1 a}}}b{{{", {"a"}},
        {"cut off in a group", "{\\rtf1 a\\par {\\b b", {"a", "b"}},
        {"controls in text are not text", doc("a\x01\x1f\\'0d\\u13?b\\u8233?c"), {"abc"}},
        {"plain text", "line 1\r\nline 2\nline\t3", {"line 1", "line 2", "line\t3"}},
        {"capital RTF is plain text", "{\\RTF1 x}", {"{\\RTF1 x}"}},
        {"plain cp1252 text", "caf\xe9", {QString::fromUtf16(u"café")}},
        // Text is taken in runs of plain bytes; the fallback count, control bytes, tabs and
        // line ends inside a run must count as they do byte by byte.
        {"a fallback skips plain and hex bytes alike",
         doc("\\uc3\\u1046ab\\'e9cd\\par"),
         {QString::fromUtf16(u"Жcd")}},
        {"line ends and control bytes are not fallback characters",
         doc("\\uc2\\u1046a\r\n\x01"
             "bc\\par"),
         {QString::fromUtf16(u"Жc")}},
        {"a tab is not a fallback character",
         doc("\\u1046\tb c\\par"),
         {QString::fromUtf16(u"Ж\t c")}},
        {"format changes inside a line", doc("a\\b b\\b0 c{\\i d}e\\f0 f\\par"), {"abcdef"}},
        {"plain ASCII after a lead byte is its trail byte",
         "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 a\\'82`b}",
         {QString::fromUtf16(u"aＡb")}},
        {"plain high bytes in the font's code page",
         "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 A;}{\\f1 B;}}\\f0 x\xcf\\f1\xcf}",
         {QString::fromUtf16(u"xПÏ")}},
        {"a font table later in the text changes the code page",
         "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 A;}}\\f0\\'cf{\\fonttbl{\\f0\\fcharset0 "
         "A;}}\\'cf}",
         {QString::fromUtf16(u"ПÏ")}},
        {"ansicpg later in the text changes the code page",
         "{\\rtf1\\ansi{\\fonttbl{\\f0 A;}}\\f0\\'cf\\ansicpg1251\\'cf\\pc\\'82}",
         {QString::fromUtf16(u"ÏПé")}},
    };
    // Every case above is checked against the same expected lines twice, once through the editor
    // and once through the extractor.
    return cases;
}

// Each case goes through both paths with one expected list, so a rule that changes in the reader
// but not in paragraphs() (or the other way round) fails here. For example, "a\\par b" must give
// {"a", "b"} from both, and "a\\par\\par" must give {"a", ""} from both.
TEST(RtfReader, TextAndParagraphs) {
    for (const TextCase& c : textCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editorLines(c.rtf), c.lines);
        EXPECT_EQ(paragraphs(c.rtf), c.lines);
    }
}

// Real files from other programs have no expected text here; only agreement between the extractor
// and the editor is asked of them.
TEST(RtfReader, ParagraphsEqualTheEditorsLinesForForeignFiles) {
    for (const char* name : {"richedit.rtf", "wordpad-cyrillic.rtf", "libreoffice.rtf",
                             "libreoffice-pictures.rtf", "pandoc.rtf"}) {
        SCOPED_TRACE(name);
        const QByteArray data = fixture(name);
        // An empty or unfound fixture would make both sides give {""} and agree, so the test stops
        // here rather than pass on nothing.
        ASSERT_FALSE(data.isEmpty());
        EXPECT_EQ(paragraphs(data), editorLines(data));
    }
}

// Walks the blocks in order and, inside each, its fragments, which are runs of one character
// format, and returns the format of the first run whose text holds the word. A word split over two
// runs is not found.
QTextCharFormat formatAt(const QTextDocument& d, const QString& word) {
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text().contains(word)) {
                return it.fragment().charFormat();
            }
        }
    }
    // A missing word records a failure that does not stop the test, and the default format
    // returned lets the caller's checks run and fail on their own.
    ADD_FAILURE() << "no run holds " << word.toStdString();
    return {};
}

TEST(RtfReader, RichEditShape) {
    QTextDocument d;
    read(fixture("richedit.rtf"), d);
    EXPECT_EQ(d.toPlainText().split(u'\n'),
              (QStringList{"Plain bold italic under gone red black Times", "One", "Two",
                           QString::fromUtf16(u"Centre café\tend"), "Right", "second line"}));
    // Font sizes are compared in points: the file's \fs is in half points, so "Plain" at 10 points
    // was written as \fs20.
    const QTextCharFormat plain = formatAt(d, "Plain");
    EXPECT_EQ(plain.fontFamilies().toStringList(), QStringList{"Arial"});
    EXPECT_EQ(plain.fontPointSize(), 10);
    // Text with no colour set keeps no foreground brush at all, so automatic colour stays apart
    // from an explicit black, which the "black" run checks.
    EXPECT_FALSE(plain.hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(formatAt(d, "bold").fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt(d, "italic").fontItalic());
    EXPECT_TRUE(formatAt(d, "under").fontUnderline());
    EXPECT_TRUE(formatAt(d, "gone").fontStrikeOut());
    EXPECT_EQ(formatAt(d, "red").foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatAt(d, "black").foreground().color(), QColor(0, 0, 0));
    EXPECT_EQ(formatAt(d, "Times").fontFamilies().toStringList(), QStringList{"Times New Roman"});
    EXPECT_EQ(formatAt(d, "Times").fontPointSize(), 14);

    // Blocks 1 and 2 are "One" and "Two": both must be in one and the same list, not two lists of
    // one item each.
    const QTextBlock one = d.findBlockByNumber(1);
    ASSERT_NE(one.textList(), nullptr);
    EXPECT_EQ(one.textList(), d.findBlockByNumber(2).textList());
    // The first line hangs 720 twips to the left of the 720-twip margin, so the bullet starts at
    // the block's left edge and the text at the margin; values are turned back into twips and
    // rounded before comparing, so pixel fractions do not matter.
    EXPECT_EQ(qRound(firstLineOffset(one.blockFormat(), true) * kTwipsPerPixel), -720);
    EXPECT_EQ(qRound(one.blockFormat().leftMargin() * kTwipsPerPixel), 720);
    EXPECT_EQ(d.findBlockByNumber(3).textList(), nullptr);
    EXPECT_TRUE(d.findBlockByNumber(3).blockFormat().alignment() & Qt::AlignHCenter);
    const QTextBlockFormat right = d.findBlockByNumber(4).blockFormat();
    EXPECT_TRUE(right.alignment() & Qt::AlignRight);
    // The right-aligned block keeps its negative first-line indent of 240 twips without being in a
    // list.
    EXPECT_EQ(qRound(right.textIndent() * kTwipsPerPixel), -240);
}

// Qt draws a bullet in its paragraph's own character format: the one of the paragraph's first
// text, as it was while typed, not the document default.
TEST(RtfReader, ParagraphsTakeTheFormatOfTheirFirstText) {
    // Each paragraph's expected size is half its first \fs: \fs28 gives 14 points for "big"
    // (bold), though "small" after it is 10 points; \fs32 gives 16 for "next"; and the empty last
    // paragraph takes \fs18, 9 points, the format current at its mark.
    QTextDocument d;
    read(doc("\\pard{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}{\\pntext\\'b7\\tab}\\fs28\\b big\\fs20\\b0 "
             "small\\par{\\pntext\\'b7\\tab}\\fs32 next\\par\\fs18\\par"),
         d);
    // Three marks give three blocks; the last \par ends the empty paragraph and starts none after
    // it.
    ASSERT_EQ(d.blockCount(), 3);
    const std::pair<double, int> expected[] = {
        {14, QFont::Bold}, {16, QFont::Normal}, {9, QFont::Normal}};
    for (int i = 0; i < 3; ++i) {
        const QTextCharFormat f = d.findBlockByNumber(i).charFormat();
        EXPECT_EQ(f.fontPointSize(), expected[i].first) << i;
        EXPECT_EQ(f.fontWeight(), expected[i].second) << i;
    }
    // The second paragraph's {\pntext} copy keeps it in the list that the first paragraph's
    // {\*\pn} opened.
    EXPECT_NE(d.findBlockByNumber(1).textList(), nullptr);
}

// Where the first line of each paragraph starts, in layout pixels from the margin.
std::vector<qreal> firstLineStarts(QTextDocument& d) {
    // A zero margin and a fixed width make the first-line positions depend only on indents, not on
    // the page's default margin or an unset width.
    d.setDocumentMargin(0);
    d.setTextWidth(600);
    // Asking for the size makes the document lay out every block, so each block's layout has its
    // lines before lineAt(0) is read.
    d.size();  // lays the whole text out
    std::vector<qreal> starts;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        starts.push_back(b.layout()->lineAt(0).x());
    }
    return starts;
}

// Word processors and rich-edit controls write a bulleted item with a negative first-line
// indent: its mark at \li+\fi and its text at \li. The page writes its own bullets with \li
// alone. Either shape reads, writes and reads back with its text where it was.
TEST(RtfReader, BulletedTextStartsAtTheLeftIndent) {
    // Each start is in pixels at 15 twips each. A bulleted item starts at \li: \li360 gives 24 and
    // \li720 gives 48. Without a bullet it starts at \li+\fi: \fi-360\li720 gives 360 twips, so
    // 24, and \fi240\li360 gives 600 twips, so 40.
    const struct {
        const char* name;
        QByteArray rtf;
        std::vector<qreal> starts;  // pixels: 15 twips each
    } cases[] = {
        {"rich-edit bullets",
         doc("\\pard{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li360"
             "{\\pntext\\f1\\'b7\\tab}Item\\par{\\pntext\\f1\\'b7\\tab}Next\\par\\pard After\\par"),
         {24, 24, 0}},
        {"a list's bullet copy alone",
         doc("\\pard\\fi-360\\li720{\\listtext\\'b7\\tab}Item\\par\\pard After\\par"),
         {48, 0}},
        {"the page's own bullets",
         doc("\\pard{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\li360"
             "{\\pntext\\f1\\'b7\\tab}Item\\par"),
         {24}},
        {"a first line indented past the mark",
         doc("\\pard{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}\\fi240\\li360{\\pntext\\'b7\\tab}Item\\par"),
         {40}},
        {"a hanging paragraph without a bullet", doc("\\pard\\fi-360\\li720 Item\\par"), {24}},
    };
    // Each shape must survive a full round trip: read, write, read back with the same starts,
    // write again to the same bytes, and rewrite() from the source with the page's default font
    // must give those same bytes; the extractor must also agree with the editor on the source.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument d;
        read(c.rtf, d);
        EXPECT_EQ(firstLineStarts(d), c.starts);
        const QByteArray written = write(d);
        QTextDocument back;
        read(written, back);
        EXPECT_EQ(firstLineStarts(back), c.starts);
        EXPECT_EQ(write(back), written);
        EXPECT_EQ(rewrite(c.rtf, d.defaultFont()), written);
        EXPECT_EQ(paragraphs(c.rtf), editorLines(c.rtf));
    }
}

// Word processors give headings and links their look through the style sheet: a paragraph's
// style (\s) gives its runs their formats to start from, a character style (\cs) its run's, a
// style what it leaves out from the style it is based on; words in the run still win, and
// \plain goes back to the paragraph's style.
TEST(RtfReader, StylesGiveTheirCharacterFormats) {
    // The style sheet under test: \s1 bold at 16 points; \s2 based on \s1, adding italic before it
    // names its base; \s3 based on \s1, taking bold off and setting 14 points, named after its
    // words; \s4 a Courier New face; \cs10 an additive character style, underlined in colour 1,
    // red; \ts11 and \ds12, a table and a section style; \s5 based on itself.
    const QByteArray head =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
        "{\\colortbl;\\red255\\green0\\blue0;}"
        "{\\stylesheet{\\fs20 Normal;}{\\s1\\b\\fs32\\sbasedon0 heading 1;}"
        "{\\s2\\sbasedon1\\snext0\\i heading 2;}{\\s3\\b0\\fs28\\sbasedon1 heading 3;}"
        "{\\s4\\f1\\sbasedon0 code;}{\\*\\cs10\\additive\\ul\\cf1 link;}"
        "{\\*\\ts11\\tsrowd\\b Table;}{\\ds12\\i section;}{\\s5\\sbasedon5\\strike circle;}}";
    const struct {
        const char* name;
        const char* body;
        const char* word;
        bool bold, italic, underline;
        double points;
        const char* family;
        // A default-constructed QColor is invalid and stands for automatic colour, which is what
        // the check below turns a run without a foreground brush into.
        QColor colour;  // invalid: automatic
    } cases[] = {
        {"a heading", "\\pard\\s1 Heading\\par", "Heading", true, false, false, 16, "Arial", {}},
        {"the paragraph after it",
         "\\pard\\s1 H\\par\\pard\\plain Body\\par",
         "Body",
         false,
         false,
         false,
         10,
         "Arial",
         {}},
        {"words in the run win",
         "\\pard\\s1\\b0 Light\\par",
         "Light",
         false,
         false,
         false,
         16,
         "Arial",
         {}},
        {"plain goes back to the style",
         "\\pard\\s1\\b0\\i\\fs20\\plain Back\\par",
         "Back",
         true,
         false,
         false,
         16,
         "Arial",
         {}},
        {"a base given first", "\\pard\\s2 Sub\\par", "Sub", true, true, false, 16, "Arial", {}},
        {"a base given last",
         "\\pard\\s3 Minor\\par",
         "Minor",
         false,
         false,
         false,
         14,
         "Arial",
         {}},
        {"a face", "\\pard\\s4 Code\\par", "Code", false, false, false, 10, "Courier New", {}},
        {"a character style", "\\pard\\s1 A {\\cs10 Link}\\par", "Link", true, false, true, 16,
         "Arial", QColor(255, 0, 0)},
        {"table and section styles are not paragraph styles",
         "\\pard\\plain Normal\\par",
         "Normal",
         false,
         false,
         false,
         10,
         "Arial",
         {}},
        {"a style based on itself",
         "\\pard\\s5 Circle\\par",
         "Circle",
         false,
         false,
         false,
         12,
         "Arial",
         {}},
    };
    // The same body is read, written and read again, and the word's format is checked in both
    // documents, so a style's format must be written out as direct formatting that reads back the
    // same.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray rtf = head + c.body + "}";
        QTextDocument d;
        read(rtf, d);
        const QByteArray written = write(d);
        QTextDocument back;
        read(written, back);
        for (const QTextDocument* page : {&d, &back}) {
            const QTextCharFormat f = formatAt(*page, c.word);
            // Bold is taken as any weight above Medium, so a Bold or heavier weight both pass.
            EXPECT_EQ(f.fontWeight() > QFont::Medium, c.bold);
            EXPECT_EQ(f.fontItalic(), c.italic);
            EXPECT_EQ(f.fontUnderline(), c.underline);
            EXPECT_EQ(f.fontPointSize(), c.points);
            EXPECT_EQ(f.fontFamilies().toStringList(), QStringList{c.family});
            // A foreground with no brush is automatic and compares as the invalid colour; any set
            // brush compares by its colour.
            EXPECT_EQ(f.foreground().style() == Qt::NoBrush ? QColor() : f.foreground().color(),
                      c.colour);
        }
        // The written bytes must not depend on whether they came from the read document or
        // straight from the source.
        EXPECT_EQ(rewrite(rtf, d.defaultFont()), written);
        EXPECT_EQ(paragraphs(rtf), editorLines(rtf));
    }
}

// Counts blocks in a Qt list as the file's bullets. The pandoc file writes its bullets as text,
// "•" and a tab at the start of each line, so it has no list blocks and its bullet marks stay in
// the lines.
TEST(RtfReader, ForeignFiles) {
    struct Case {
        const char* file;
        QStringList lines;
        int bullets;
    } cases[] = {
        {"wordpad-cyrillic.rtf", {QString::fromUtf16(u"Привет, café мир"), ""}, 0},
        {"libreoffice.rtf",
         {"Plain first line with bold, italic, underline and strike.",
          QString::fromUtf16(u"Centred Привет мир"), QString::fromUtf16(u"Red right 😀 done"),
          "First bullet", "Second bullet", "Cell A", "Cell B",
          QString::fromUtf16(u"Last paragraph café “quoted”")},
         2},
        {"pandoc.rtf",
         {"Plain first line with bold, italic and strike.",
          QString::fromUtf16(u"Привет мир 😀 café “quoted”"), QString::fromUtf16(u"•\tFirst bullet"),
          QString::fromUtf16(u"•\tSecond bullet"), "Last paragraph"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QTextDocument d;
        read(fixture(c.file), d);
        EXPECT_EQ(d.toPlainText().split(u'\n'), c.lines);
        int bullets = 0;
        for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
            bullets += b.textList() != nullptr;
        }
        EXPECT_EQ(bullets, c.bullets);
    }
    QTextDocument d;
    read(fixture("libreoffice.rtf"), d);
    EXPECT_EQ(formatAt(d, "bold").fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(d, "Red right").foreground().color(), QColor(255, 0, 0));
    // Block 1 is the "Centred" line.
    EXPECT_TRUE(d.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHCenter);
}

// Each picture keeps the bytes it was given as the kPictureBytes property, equal to the image
// files it was made from; d.begin().begin() walks only the first block's fragments, so both
// pictures are looked for there.
TEST(RtfReader, PicturesOfOtherProgramsKeepTheirBytes) {
    QTextDocument d;
    read(fixture("libreoffice-pictures.rtf"), d);
    std::vector<QTextImageFormat> found;
    for (auto it = d.begin().begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().isImageFormat()) {
            found.push_back(it.fragment().charFormat().toImageFormat());
        }
    }
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].property(kPictureBytes).toByteArray(), fixture("red.png"));
    EXPECT_EQ(found[1].property(kPictureBytes).toByteArray(), fixture("blue.jpg"));
    // The pictures' hex must not leak into the text; "89504e" is only looked for as hex digits.
    EXPECT_FALSE(d.toPlainText().contains("89504e"));
}

// Malformed input: the reader returns, quickly, with bounded work.
TEST(RtfReader, SurvivesHostileInput) {
    // Each case has a name for the trace and input bytes; the reader only has to return in time,
    // and for RTF the extractor must agree with it.
    struct Case {
        const char* name;
        QByteArray rtf;
    };
    std::vector<Case> cases = {
        {"deep nesting", "{\\rtf1 " + QByteArray(200000, '{') + "x" + QByteArray(200000, '}')},
        {"deep nesting never closed", "{\\rtf1 " + QByteArray(300000, '{')},
        {"bin past the end", doc("a\\bin999999999999 xyz")},
        {"negative bin", doc("a\\bin-5 b")},
        {"huge numbers",
         doc("\\fs99999999999999999999\\fi-99999999999\\u99999999999 x\\uc99999 y")},
        {"truncated escapes", "{\\rtf1 a\\'"},
        {"truncated hex", "{\\rtf1 a\\'4"},
        {"truncated picture", "{\\rtf1{\\pict\\pngblip 89504e47"},
        {"font table without end", "{\\rtf1{\\fonttbl{\\f0\\fcharset128 \\'82"},
        {"lone backslash", "{\\rtf1\\"},
        {"long control word", "{\\rtf1\\" + QByteArray(100000, 'a') + "1 x}"},
    };
    // A fixed seed makes the 200 mutated inputs the same on every run, so a failure repeats.
    QRandomGenerator random(1234);
    const QByteArray seed = fixture("richedit.rtf");
    for (int i = 0; i < 200; ++i) {
        QByteArray mutated = seed;
        // Eight bytes at random places are overwritten with random values, then the text is cut to
        // between 1 byte and its full length.
        for (int n = 0; n < 8; ++n) {
            mutated[random.bounded(mutated.size())] = static_cast<char>(random.bounded(256));
        }
        mutated.truncate(random.bounded(mutated.size()) + 1);
        cases.push_back({"mutated", mutated});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer timer;
        timer.start();
        QTextDocument d;
        read(c.rtf, d);
        const QStringList lines = paragraphs(c.rtf);
        // Agreement is checked only for input that still starts with {\rtf; a mutation that broke
        // the header only needs to finish within the bound.
        if (c.rtf.startsWith("{\\rtf")) {
            EXPECT_EQ(lines, d.toPlainText().split(u'\n'));
        }
        // Five seconds per case is the bound: an input that makes the work grow without limit
        // fails here rather than hang the suite.
        EXPECT_LT(timer.elapsed(), 5000);
    }
}

// The search passes over texts whose characters are their own bytes when a byte it needs is
// missing: the claim must hold for whatever such RTF holds.
TEST(RtfReader, TextOfSevenBitRtfWithoutEscapesIsMadeOfItsBytes) {
    const struct {
        QByteArray rtf;
        bool inBytes;
    } cases[] = {
        {doc("plain \\b bold\\b0  \\ul under\\ulnone\\uc1 text\\par"), true},
        {doc("a\\\\'b x\\\\u12"), true},  // escaped backslashes start no escape
        {doc("\\'7aephyr"), false},
        {doc("\\u122?ephyr"), false},
        {doc("\\u-4000?"), false},
        {doc("\\u 1"), false},
        {doc("caf\xe9"), false},
        {"plain text", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(asciiTextIsInBytes(c.rtf), c.inBytes) << c.rtf.toStdString();
    }

    const char* const tokens[] = {
        "a",
        "Zq",
        " ",
        "\\par ",
        "\\line ",
        "\\tab ",
        "\\~",
        "\\-",
        "\\_",
        "\\{",
        "\\}",
        "\\\\",
        "{",
        "}",
        "\\b ",
        "\\b0 ",
        "\\ul ",
        "\\uc0 ",
        "\\uc2 ",
        "\\emdash ",
        "\\bullet ",
        "\\lquote ",
        "\\zwj ",
        "{\\*\\x y}",
        "\\f1 ",
        "\\f2 ",
        "\\f3 ",
        "\\ansicpg932",
        "\\ansicpg1253",
        "\\ansicpg65000",
        "\\ansicpg500",   // EBCDIC: 7-bit bytes still read as themselves
        "\\ansicpg1361",  // JOHAB: "\\" reads as the won sign
        "{\\pntext",
        "\\pard ",
        "{\\fonttbl{\\f1\\fcharset128 J;}{\\f2\\fcharset2 S;}"
        "{\\f3\\fcharset222 T;}}",
        "\\'",
        "\\u",
        "1",
        "?",
        "\\bin3 abc",
        "{\\field{\\*\\fldinst x}{\\fldrslt r}}",
    };
    // A fixed seed makes the 3000 documents the same on every run.
    QRandomGenerator random(977);
    int checked = 0;
    for (int i = 0; i < 3000; ++i) {
        QByteArray rtf = "{\\rtf1\\ansi ";
        // bounded(1, 40) excludes its upper end, so each document gets 1 to 39 tokens.
        for (int n = random.bounded(1, 40); n > 0; --n) {
            rtf += tokens[random.bounded(int(std::size(tokens)))];
        }
        // Only documents the function claims are checked; the others prove nothing about the
        // claim.
        if (!asciiTextIsInBytes(rtf)) {
            continue;
        }
        ++checked;
        for (const QString& line : paragraphs(rtf)) {
            for (const QChar c : line) {
                // Each printable ASCII character, 0x21 to 0x7E, of the extracted text must occur
                // as a byte of the RTF; spaces and control characters are left out.
                if (c.unicode() > 0x20 && c.unicode() < 0x7F) {
                    EXPECT_TRUE(rtf.contains(char(c.unicode()))) << rtf.toStdString();
                }
            }
        }
    }
    // At least 500 of the 3000 documents must be claimed, so the check cannot pass by the function
    // saying no to almost everything.
    EXPECT_GT(checked, 500);
}

// A second read replaces the first text rather than adding to it, and leaves no undo step that
// would bring the first text back.
TEST(RtfReader, ReadingReplacesTheDocument) {
    QTextDocument d;
    read(doc("first\\par"), d);
    read(doc("second\\par"), d);
    EXPECT_EQ(d.toPlainText(), "second");
    EXPECT_FALSE(d.isUndoAvailable());
}

TEST(RtfReader, ALengthLimitStopsTheReadingOfALongerTextAndLeavesTheDocumentEmpty) {
    // The characters of the editor: each paragraph end and picture counts one.
    const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/"
        "pLvAAAAAElFTkSuQmCC");
    // The picture is a group with the image bytes written as hex, as word processors write a PNG;
    // it reads as one character.
    const QByteArray picture = "{\\pict\\pngblip " + png.toHex() + "}";
    // Each case gives an input and its length in the editor's characters: "ab\\par cd\\par e" is
    // a, b, mark, c, d, mark, e, 7 in all; "ab", the picture and "cd" make 5.
    const struct {
        const char* what;
        QByteArray data;
        int length;
    } cases[] = {
        {"text", doc("abcde"), 5},
        {"paragraphs", doc("ab\\par cd\\par e"), 7},
        {"a picture", doc("ab" + picture + "cd"), 5},
        {"plain text", "ab\ncd", 5},
    };
    for (const auto& c : cases) {
        QTextDocument d;
        // A limit equal to the length reads the whole text and returns true; characterCount()
        // counts the block end after the last paragraph too, so one is taken off.
        EXPECT_TRUE(read(c.data, d, c.length)) << c.what;
        EXPECT_EQ(d.characterCount() - 1, c.length) << c.what;
        // Filling the document first shows that a failed read clears what was there rather than
        // leaving it.
        d.setPlainText("before");
        // A limit one below the length stops the read: it returns false and the document is left
        // empty.
        EXPECT_FALSE(read(c.data, d, c.length - 1)) << c.what;
        EXPECT_TRUE(d.isEmpty()) << c.what;
    }
}

}  // namespace
}  // namespace qb::rtf
