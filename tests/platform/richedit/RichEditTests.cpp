/*
 * Tests the rich-text edit control TRichEdit through its own members and through the QTextDocument
 * it exposes. The areas covered are character and paragraph attributes, selection clamping, lines,
 * search, change notifications, read-only behaviour, RTF load and save, typing limits, keys and
 * what gets drawn. Most tests use the RichEditTest fixture, which fills the document with
 * formatted runs and reads formats back at character positions. The shown tests build their own
 * controls, put them on screen and compare grabs, counting pixels with grey below 128 as ink.
 * Attributes are checked in the control's units: whole points, twips (twenty per point, divided by
 * fifteen for the document's margins) and BGR colours.
 */
#include "platform/richedit/RichEdit.h"

#include "platform/rtf/Rtf.h"

#include <gtest/gtest.h>

#include "platform/richedit/PrintQt.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace qb {
namespace {

// Builds a Qt character format from the control's style flags, face, size and colour. An invalid
// QColor leaves the foreground unset; the tests use that for text with no colour of its own, which
// reads back as clWindowText.
QTextCharFormat charFormat(TFontStyles styles, const QString& face, qreal points, QColor color) {
    QTextCharFormat f;
    f.setFontWeight(styles.testFlag(TFontStyle::Bold) ? QFont::Bold : QFont::Normal);
    f.setFontItalic(styles.testFlag(TFontStyle::Italic));
    f.setFontUnderline(styles.testFlag(TFontStyle::Underline));
    f.setFontStrikeOut(styles.testFlag(TFontStyle::StrikeOut));
    f.setFontFamilies({face});
    f.setFontPointSize(points);
    if (color.isValid()) {
        f.setForeground(color);
    }
    return f;
}

// Fixture holding one TRichEdit per test. Its helpers rebuild the document, move the selection and
// read back the format at a character position.
class RichEditTest : public ::testing::Test {
  protected:
    // Text made of runs; "\n" in a run ends a paragraph.
    void fill(const std::vector<std::pair<QString, QTextCharFormat>>& runs) {
        // Clearing first means each call starts from an empty page. One cursor then inserts the
        // runs one after another, each with its own format.
        edit.document()->clear();
        QTextCursor c(edit.document());
        for (const auto& [text, format] : runs) {
            c.insertText(text, format);
        }
        // Leaves the caret at the start with no selection, so every test begins from a known
        // place.
        edit.setSelStart(0);
    }
    void fillPlain(const QString& text) { fill({{text, QTextCharFormat()}}); }
    // Start goes first: the tests show that setting the start alone drops any selection, so the
    // length must follow it.
    void select(int start, int length) {
        edit.setSelStart(start);
        edit.setSelLength(length);
    }
    // QTextCursor::charFormat() gives the format of the character before the cursor. Placing the
    // cursor one past position therefore reports the character at position itself, so 0 reads the
    // first character.
    QTextCharFormat formatAt(int position) {
        QTextCursor c(edit.document());
        c.setPosition(position + 1);
        return c.charFormat();
    }

    TRichEdit edit;
};

// ---- selection attributes ---------------------------------------------------------------------

TEST_F(RichEditTest, SelectionAttributesComeFromTheFirstSelectedCharacter) {
    // Three runs: 'Bold' at 0–3, 'Slant' at 4–8, then a paragraph end at 9 and 'line' from 10.
    fill({{"Bold", charFormat(TFontStyle::Bold, "Arial", 12, QColor(255, 0, 0))},
          {"Slant", charFormat(TFontStyle::Italic | TFontStyle::StrikeOut, "Courier New", 9.5,
                               QColor(0, 0, 255))},
          {"\nline", charFormat(TFontStyle::Underline, "Verdana", 20, QColor(0x12, 0x34, 0x56))}});
    struct Case {
        int start, length;
        TFontStyles style;
        const char* name;
        int size;
        TColor color;
    };
    // Expected colours are BGR, so red text QColor(255,0,0) reads as 0x0000FF, and the 9.5-point
    // run reads as whole size 9. Selection 3+4 spans the 'd' of Bold and 'Sla', yet still reports
    // Bold because only the first selected character counts. Selection 10+2 lies in the second
    // paragraph.
    const Case cases[] = {
        {0, 4, TFontStyle::Bold, "Arial", 12, 0x0000FF},
        // QTextCursor::charFormat() would report the bold run before the selection here.
        {4, 5, TFontStyle::Italic | TFontStyle::StrikeOut, "Courier New", 9, 0xFF0000},
        {3, 4, TFontStyle::Bold, "Arial", 12, 0x0000FF},
        {10, 2, TFontStyle::Underline, "Verdana", 20, 0x563412},
    };
    for (const Case& c : cases) {
        // Tags any failure with the selection of the case being checked.
        SCOPED_TRACE(testing::Message() << "selection " << c.start << "+" << c.length);
        select(c.start, c.length);
        EXPECT_EQ(edit.SelAttributes().Style(), c.style);
        EXPECT_EQ(edit.SelAttributes().Name(), QString::fromLatin1(c.name));
        EXPECT_EQ(edit.SelAttributes().Size(), c.size);
        EXPECT_EQ(edit.SelAttributes().Color(), c.color);
    }
}

TEST_F(RichEditTest, WithoutSelectionTheAttributesAreThoseOfNewText) {
    fill({{"ab", charFormat(TFontStyle::Bold, "Arial", 12, QColor(255, 0, 0))},
          {"cd", charFormat({}, "Verdana", 8, QColor())}});
    edit.setSelStart(2);  // typing here continues the bold run
    EXPECT_EQ(edit.SelAttributes().Style(), TFontStyle::Bold);
    EXPECT_EQ(edit.SelAttributes().Size(), 12);
    // Position 4 is past 'cd', whose run has the face Verdana and no foreground of its own.
    edit.setSelStart(4);
    EXPECT_EQ(edit.SelAttributes().Name(), "Verdana");
    EXPECT_EQ(edit.SelAttributes().Color(), clWindowText);  // no colour of its own
}

TEST_F(RichEditTest, SettingAttributesChangesEachOnItsOwnAcrossTheSelection) {
    // 'Bold' occupies 0–3, bold and underlined, and 'Ital' occupies 4–7, italic. The selection 2+4
    // covers 'ld' and 'It', crossing the run boundary.
    fill({{"Bold",
           charFormat(TFontStyle::Bold | TFontStyle::Underline, "Arial", 12, QColor(255, 0, 0))},
          {"Ital", charFormat(TFontStyle::Italic, "Verdana", 8, QColor(0, 255, 0))}});
    select(2, 4);
    edit.SelAttributes().setStyle(TFontStyle::StrikeOut);  // the other styles go
    edit.SelAttributes().setSize(14);
    // Each of positions 2–5 must carry exactly the new style set and size, whichever run it came
    // from.
    for (int p : {2, 3, 4, 5}) {
        const QTextCharFormat f = formatAt(p);
        EXPECT_FALSE(f.font().bold()) << p;
        EXPECT_FALSE(f.font().italic()) << p;
        EXPECT_FALSE(f.fontUnderline()) << p;
        EXPECT_TRUE(f.fontStrikeOut()) << p;
        EXPECT_EQ(f.fontPointSize(), 14) << p;
    }
    // Face and colour stayed as they were.
    EXPECT_EQ(formatAt(3).fontFamilies().toStringList(), QStringList{"Arial"});
    EXPECT_EQ(formatAt(4).foreground().color(), QColor(0, 255, 0));
    // Outside the selection nothing changed.
    EXPECT_TRUE(formatAt(1).font().bold());
    EXPECT_TRUE(formatAt(7).font().italic());

    // Still the 2+4 selection; only the face changes here.
    edit.SelAttributes().setName("Courier New");
    EXPECT_EQ(formatAt(5).fontFamilies().toStringList(), QStringList{"Courier New"});
    edit.SelAttributes().setSize(0);
    EXPECT_EQ(edit.SelAttributes().Size(), 1);  // never below one point
}

TEST_F(RichEditTest, OneStyleCanChangeWithoutTheOthers) {
    // Two runs with different styles, so changing one flag must keep italic on the first run and
    // underline on the second.
    fill({{"ab", charFormat(TFontStyle::Italic, "Arial", 12, QColor())},
          {"cd", charFormat(TFontStyle::Underline, "Arial", 12, QColor())}});
    select(0, 4);
    // The two-argument form turns one flag on and leaves the others as they are. The report for
    // 0+4 comes from the first character, which is italic.
    edit.SelAttributes().setStyle(TFontStyle::Bold, true);
    EXPECT_EQ(edit.SelAttributes().Style(), TFontStyle::Bold | TFontStyle::Italic);
    // Selecting the second run alone shows that its underline survived the bold change.
    edit.setSelStart(2);
    edit.setSelLength(2);
    EXPECT_EQ(edit.SelAttributes().Style(), TFontStyle::Bold | TFontStyle::Underline);
    // Turning underline off leaves bold, so only that one flag went.
    edit.SelAttributes().setStyle(TFontStyle::Underline, false);
    EXPECT_EQ(edit.SelAttributes().Style(), TFontStyle::Bold);
}

TEST_F(RichEditTest, ColoursAreBgrAndWindowTextIsTheAutomaticColour) {
    fillPlain("colour");
    select(0, 3);
    struct Case {
        TColor color;
        QColor expected;
    };
    // TColor keeps red in the low byte and blue in the high byte. So 0x000080 becomes
    // QColor(0x80,0,0), and 0x563412 becomes QColor(0x12,0x34,0x56).
    const Case cases[] = {{0x000080, QColor(0x80, 0, 0)},  // maroon
                          {0x800000, QColor(0, 0, 0x80)},  // navy
                          {0x563412, QColor(0x12, 0x34, 0x56)}};
    for (const Case& c : cases) {
        edit.SelAttributes().setColor(c.color);
        EXPECT_EQ(formatAt(1).foreground().color(), c.expected);
        EXPECT_EQ(edit.SelAttributes().Color(), c.color);
    }
    // clWindowText is not stored as a colour. The foreground property is removed instead, and
    // reading the selection back gives clWindowText again.
    edit.SelAttributes().setColor(clWindowText);
    EXPECT_FALSE(formatAt(1).hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(edit.SelAttributes().Color(), clWindowText);
}

TEST_F(RichEditTest, AttributesSetWithoutSelectionApplyToTheTextTypedNext) {
    fillPlain("ab");
    // With only a caret there is no character to change, so the attributes set next must reach the
    // text typed at the caret.
    edit.setSelStart(1);
    edit.SelAttributes().setColor(0x0000FF);
    edit.SelAttributes().setStyle(TFontStyle::Bold);
    // Typing at 1 puts 'xy' at 1–2, between the unformatted 'a' and 'b'. BGR 0x0000FF shows as
    // red.
    QTest::keyClicks(&edit, "xy");
    EXPECT_EQ(edit.toPlainText(), "axyb");
    EXPECT_EQ(formatAt(1).foreground().color(), QColor(255, 0, 0));
    EXPECT_TRUE(formatAt(2).font().bold());
    // The neighbours keep their old formats, so the new attributes reached only the typed
    // characters.
    EXPECT_FALSE(formatAt(0).hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_FALSE(formatAt(3).font().bold());
}

TEST_F(RichEditTest, SetFontGivesAnEmptyPageItsFontWithoutMarkingAChange) {
    // SetFont on an empty page must not fire OnChange; the font must then show up as the format of
    // newly typed text.
    QSignalSpy changes(&edit, &TRichEdit::OnChange);
    FontChoice font;
    font.family = "Georgia";
    font.pointSize = 15;
    font.italic = true;
    // 0x008000 is green whether read as BGR or RGB; it is checked below as QColor(0,0x80,0).
    font.color = 0x008000;
    edit.SetFont(font);
    EXPECT_EQ(changes.count(), 0);
    QTest::keyClicks(&edit, "new");
    EXPECT_EQ(edit.SelAttributes().Name(), "Georgia");
    EXPECT_EQ(edit.SelAttributes().Size(), 15);
    EXPECT_EQ(edit.SelAttributes().Style(), TFontStyle::Italic);
    EXPECT_EQ(edit.SelAttributes().Color(), 0x008000u);
    EXPECT_EQ(formatAt(0).foreground().color(), QColor(0, 0x80, 0));
}

// ---- paragraph attributes ---------------------------------------------------------------------

TEST_F(RichEditTest, FirstIndentIsReadFromTheFirstParagraphAndSetOnAll) {
    // Blocks start at 0 ('one'), 4 ('two') and 8 ('three').
    fillPlain("one\ntwo\nthree");
    QTextCursor c(edit.document());
    QTextBlockFormat f;
    // 24 points × 20 twips per point = 480 twips, divided by 15 to give the document's margin
    // unit.
    f.setLeftMargin(24 * 20 / 15.0);  // 24 points
    // Position 4 lies in the second paragraph, so only 'two' gets the 24-point margin.
    c.setPosition(4);
    c.mergeBlockFormat(f);
    select(1, 5);  // "one" and "two"
    // The first paragraph of the selection has no margin, so the reading is 0 even though 'two'
    // sits at 24.
    EXPECT_EQ(edit.Paragraph().FirstIndent(), 0);
    // Shift Right: both paragraphs from the first one's indent.
    edit.Paragraph().setFirstIndent(edit.Paragraph().FirstIndent() + 12);
    // Both paragraphs now get 0 + 12 = 12 points, which is 240 twips. 'two' drops from 24 to 12
    // because one value is set on all paragraphs, not added to each.
    EXPECT_EQ(edit.Paragraph().FirstIndentTwips(), 240);
    edit.setSelStart(5);
    EXPECT_EQ(edit.Paragraph().FirstIndent(), 12);
    edit.setSelStart(9);
    EXPECT_EQ(edit.Paragraph().FirstIndent(), 0);  // outside the selection
}

TEST_F(RichEditTest, FirstIndentInWholePointsAndNeverLeftOfTheMargin) {
    fillPlain("para");
    struct Case {
        qreal leftTwips, firstTwips;
        int points;
    };
    // 7 and 7.5 points both read 7; a hanging indent counts from where its first line starts.
    const Case cases[] = {{140, 0, 7}, {150, 0, 7}, {720, -360, 18}, {0, 300, 15}};
    for (const Case& c : cases) {
        QTextCursor cursor(edit.document());
        QTextBlockFormat f;
        f.setLeftMargin(c.leftTwips / 15.0);
        f.setTextIndent(c.firstTwips / 15.0);
        // setBlockFormat replaces the whole block format, so each case starts without the previous
        // case's values.
        cursor.setBlockFormat(f);
        EXPECT_EQ(edit.Paragraph().FirstIndent(), c.points) << c.leftTwips << " " << c.firstTwips;
    }
    // The first line moves, the other lines keep their offset from it.
    QTextBlockFormat hanging;
    hanging.setLeftMargin(720 / 15.0);
    hanging.setTextIndent(-360 / 15.0);
    QTextCursor(edit.document()).setBlockFormat(hanging);
    // Moving the first line to 30 points (600 twips) keeps its 360-twip gap to the other lines, so
    // the left margin becomes 600 + 360 = 960 twips.
    edit.Paragraph().setFirstIndent(30);
    EXPECT_EQ(edit.Paragraph().FirstIndentTwips(), 600);
    EXPECT_NEAR(edit.document()->begin().blockFormat().leftMargin() * 15, 960, 0.01);
    // Shift Left past the margin stops at it.
    edit.Paragraph().setFirstIndent(-5);
    // −5 points stops at 0 twips for the first line, and the left margin does not go below zero
    // either.
    EXPECT_EQ(edit.Paragraph().FirstIndentTwips(), 0);
    EXPECT_GE(edit.document()->begin().blockFormat().leftMargin(), 0);
}

TEST_F(RichEditTest, AlignmentAndBulletsApplyToEverySelectedParagraph) {
    fillPlain("one\ntwo\nthree");
    // 2+4 covers the 'e' of 'one', the paragraph end and 'tw'. So paragraphs 0 and 1 are selected
    // and 'three' is not.
    select(2, 4);
    const std::pair<TAlignment, Qt::Alignment> alignments[] = {
        {TAlignment::Center, Qt::AlignHCenter},
        {TAlignment::RightJustify, Qt::AlignRight},
        {TAlignment::LeftJustify, Qt::AlignLeft}};
    for (const auto& [alignment, qt] : alignments) {
        edit.Paragraph().setAlignment(alignment);
        EXPECT_EQ(edit.Paragraph().Alignment(), alignment);
        // Masking with AlignHorizontal_Mask compares only the horizontal part of the stored
        // alignment.
        EXPECT_EQ(edit.document()->findBlockByNumber(1).blockFormat().alignment() &
                      Qt::AlignHorizontal_Mask,
                  qt);
    }
    // Bullets go on paragraphs 0 and 1 only; paragraph 2 stays outside any list.
    edit.Paragraph().setNumbering(TNumberingStyle::Bullet);
    EXPECT_EQ(edit.Paragraph().Numbering(), TNumberingStyle::Bullet);
    EXPECT_NE(edit.document()->findBlockByNumber(1).textList(), nullptr);
    EXPECT_EQ(edit.document()->findBlockByNumber(2).textList(), nullptr);
    edit.Paragraph().setNumbering(TNumberingStyle::None);
    EXPECT_EQ(edit.Paragraph().Numbering(), TNumberingStyle::None);
    EXPECT_EQ(edit.document()->findBlockByNumber(0).textList(), nullptr);

    // A bullet gets room left of it, and gives it back; an indented paragraph keeps its place.
    for (int indent : {0, 36}) {
        edit.Paragraph().setFirstIndent(indent);
        edit.Paragraph().setNumbering(TNumberingStyle::Bullet);
        // With no indent, a bullet raises the first indent to 18 points to make room for the mark.
        // At 36, already more than 18, the indent stays. Removing the bullet restores the earlier
        // indent in both cases.
        EXPECT_EQ(edit.Paragraph().FirstIndent(), std::max(indent, 18)) << indent;
        edit.Paragraph().setNumbering(TNumberingStyle::None);
        EXPECT_EQ(edit.Paragraph().FirstIndent(), indent) << indent;
    }
}

// ---- selection, length and lines --------------------------------------------------------------

TEST_F(RichEditTest, SelectionIsInCharactersAndClampedToTheText) {
    fillPlain(QString::fromUtf8("ab\ncd\xF0\x9F\x98\x80"));  // a paragraph end and a pair
    // Length counts UTF-16 units, with one for the paragraph end: 2 + 1 + 2 + 2 = 7.
    EXPECT_EQ(edit.GetTextLen(), 7);
    QSignalSpy moves(&edit, &TRichEdit::OnSelectionChange);
    // 3+2 selects 'cd' right after the paragraph end, and moving the selection must raise
    // OnSelectionChange at least once.
    select(3, 2);
    EXPECT_GE(moves.count(), 1);
    EXPECT_EQ(edit.textCursor().selectedText(), "cd");
    // A length of 100 from position 1 is clamped to the 6 characters left.
    select(1, 100);
    EXPECT_EQ(edit.SelStart(), 1);
    EXPECT_EQ(edit.SelLength(), 6);
    // A start past the end is clamped to 7 and drops the selection.
    edit.setSelStart(50);
    EXPECT_EQ(edit.SelStart(), 7);
    EXPECT_EQ(edit.SelLength(), 0);
    select(2, 2);
    edit.setSelStart(-1);  // a failed find: no selection, caret kept
    EXPECT_EQ(edit.SelLength(), 0);
    // The caret stays at 4, the end of the earlier 2+2 selection.
    EXPECT_EQ(edit.SelStart(), 4);
}

TEST_F(RichEditTest, LinesAreTheParagraphs) {
    // An empty page has no lines, and a final paragraph end adds no empty line. A line separator
    // splits a line as a paragraph end does, and a non-breaking space reads as a plain space.
    const std::pair<QString, QStringList> cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\n\nthree", {"one", "", "three"}},
        {"one\n", {"one"}},
        {QString("a") + QChar::LineSeparator + "b" + QChar::Nbsp + "c", {"a", "b c"}},
    };
    for (const auto& [text, lines] : cases) {
        fillPlain(text);
        EXPECT_EQ(edit.Lines(), lines) << text.toStdString();
    }
}

// ---- find -------------------------------------------------------------------------------------

TEST_F(RichEditTest, FindTextSearchesTheRangeWithoutCase) {
    // 30 characters: 'Dear diary,' at 0–10, the paragraph end at 11, then 'the diary is dear.'
    // from 12, with 'diary' at 16 and 'dear.' at 25–29.
    fillPlain("Dear diary,\nthe diary is dear.");
    const int length = edit.GetTextLen();
    struct Case {
        const char* text;
        int start, range;
        int expected;
    };
    // Ranges count from start. 'diary' searched from 6 skips the one at 5 and finds 16. 'dear.'
    // over 0+29 would end at 30, one past the range, so it fails; over 0+30 it fits. A start below
    // 0 is taken as 0, while a start past the end or an empty term finds nothing.
    const Case cases[] = {
        {"d", 0, length, 0},
        {"DEAR", 0, length, 0},
        {"Diary", 0, length, 5},
        {"diary", 6, length, 16},  // from start + 1, past the end: clamped
        {"dear.", 1, length * 2, 25},
        {"dear.", 0, 29, -1},  // the match would run past the range
        {"dear.", 0, 30, 25},
        {"y,\nthe", 0, length, 9},  // a paragraph end is one
                                    // character
        {"absent", 0, length, -1},
        {"", 0, length, -1},
        {"Dear", -5, 10, 0},
        {"dear", 100, 10, -1},
        {"diary", 6, -1, 16},  // a negative length runs to the end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(edit.FindText(c.text, c.start, c.range), c.expected)
            << c.text << " from " << c.start << " over " << c.range;
    }
    // MatchCase skips 'Dear' at 0 and finds the lower-case 'dear' at 25. WholeWord rejects 'dia'
    // inside 'diary' but accepts 'the' at 12.
    EXPECT_EQ(edit.FindText("dear", 0, length, TSearchType::MatchCase), 25);
    EXPECT_EQ(edit.FindText("dia", 0, length, TSearchType::WholeWord), -1);
    EXPECT_EQ(edit.FindText("the", 0, length, TSearchType::WholeWord), 12);
    // An excerpt taken from the lines finds its text again where the page has a non-breaking
    // space.
    fillPlain(QString("new") + QChar::Nbsp + "york");
    // Lines() gives the non-breaking space as a plain space, so a space in the term must match the
    // non-breaking space on the page.
    EXPECT_EQ(edit.FindText(edit.Lines().front(), 0, edit.GetTextLen()), 0);
}

TEST_F(RichEditTest, FindTextComparesComposedTextsAndGivesThePagesLengthFound) {
    // If the page writes the accent as a separate mark, the match is five units long: 'cafe' plus
    // the mark. With a decomposed term and a composed page it is four. Two decomposed letters
    // before the word take four units, so that match starts at 5. The Cyrillic and Polish cases
    // need case folding beyond ASCII. An unaccented page does not match an accented term.
    const struct {
        const char16_t* page;
        const char16_t* typed;
        int position;
        int length;
    } cases[] = {
        {u"un cafe\u0301 noir", u"café", 3, 5},   // the page keeps the accent apart
        {u"un café noir", u"cafe\u0301", 3, 4},   // the term does
        {u"e\u0301e\u0301 café", u"café", 5, 4},  // earlier marks shift nothing
        {u"Привет, дневник", u"ДНЕВНИК", 8, 7},  {u"Zażółć gęślą", u"ZAŻÓŁĆ", 0, 6},
        {u"un cafe noir", u"café", -1, 0},
    };
    for (const auto& c : cases) {
        fillPlain(QString::fromUtf16(c.page));
        // FindText writes into found the length of the match on the page, which can differ from
        // the term's length.
        int found = 0;
        EXPECT_EQ(edit.FindText(QString::fromUtf16(c.typed), 0, edit.GetTextLen(), {}, &found),
                  c.position)
            << QString::fromUtf16(c.page).toStdString();
        // found is checked only for a hit; a miss makes no claim about it.
        if (c.position >= 0) {
            EXPECT_EQ(found, c.length) << QString::fromUtf16(c.page).toStdString();
        }
    }
}

// ---- change notification ----------------------------------------------------------------------

TEST_F(RichEditTest, FormatOnlyChangesAreChanges) {
    fillPlain("one\ntwo");
    // Selects 0+2 in 'one', so every attribute change below has text to act on.
    select(0, 2);
    QSignalSpy changes(&edit, &TRichEdit::OnChange);
    // Each entry changes only formatting, yet OnChange must still fire for each, and the plain
    // text must be unchanged after all of them.
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"style", [&] { edit.SelAttributes().setStyle(TFontStyle::Bold); }},
        {"name", [&] { edit.SelAttributes().setName("Verdana"); }},
        {"size", [&] { edit.SelAttributes().setSize(30); }},
        {"colour", [&] { edit.SelAttributes().setColor(0x0000FF); }},
        {"automatic colour", [&] { edit.SelAttributes().setColor(clWindowText); }},
        {"indent", [&] { edit.Paragraph().setFirstIndent(12); }},
        {"alignment", [&] { edit.Paragraph().setAlignment(TAlignment::Center); }},
        {"bullets", [&] { edit.Paragraph().setNumbering(TNumberingStyle::Bullet); }},
    };
    for (const auto& [name, change] : edits) {
        // Cleared before each edit, so each change is counted on its own.
        changes.clear();
        change();
        EXPECT_GE(changes.count(), 1) << name;
    }
    EXPECT_EQ(edit.toPlainText(), "one\ntwo");
}

TEST_F(RichEditTest, ReadOnlyRefusesEditsButKeepsCaretAndSelection) {
    fillPlain("fixed");
    // With read-only set before any edit, the attribute setters, cut and typing below must all
    // leave text and formats alone and raise no OnChange.
    edit.setReadOnly(true);
    QSignalSpy changes(&edit, &TRichEdit::OnChange);
    select(0, 5);
    edit.SelAttributes().setStyle(TFontStyle::Bold);
    edit.SelAttributes().setColor(0x0000FF);
    edit.Paragraph().setFirstIndent(24);
    edit.Paragraph().setNumbering(TNumberingStyle::Bullet);
    edit.CutToClipboard();
    QTest::keyClicks(&edit, "x");
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(edit.toPlainText(), "fixed");
    EXPECT_FALSE(formatAt(0).font().bold());

    edit.LoadRtf("reloaded");  // a page read-only from the start stays so through undo loads
    changes.clear();
    QTest::keyClicks(&edit, "x");
    EXPECT_EQ(edit.toPlainText(), "reloaded");
    EXPECT_EQ(changes.count(), 0);

    // Moving the caret and extending the selection with Shift+Right still work in read-only mode.
    edit.setSelStart(0);
    QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(edit.SelLength(), 2);
}

// ---- loading and saving -----------------------------------------------------------------------

TEST_F(RichEditTest, LoadAndSaveGoThroughTheRtfReaderAndWriter) {
    // 'Bold' in bold red Arial, then ' text', a paragraph end and 'second' in the default format.
    fill({{"Bold", charFormat(TFontStyle::Bold, "Arial", 12, QColor(255, 0, 0))},
          {" text\nsecond", QTextCharFormat()}});
    QByteArray stored;
    {
        QBuffer out(&stored);
        out.open(QIODevice::WriteOnly);
        edit.SaveToStream(out);
    }
    // SaveToStream writes exactly the bytes rtf::write produces for the document.
    EXPECT_EQ(stored, rtf::write(*edit.document()));

    TRichEdit other;
    QSignalSpy changes(&other, &TRichEdit::OnChange);
    QBuffer in(&stored);
    in.open(QIODevice::ReadOnly);
    other.LoadFromStream(in);
    EXPECT_EQ(changes.count(), 1);  // one notification for the whole load
    EXPECT_EQ(other.toPlainText(), edit.toPlainText());
    EXPECT_EQ(other.SaveRtf(), stored);
    // The caret is placed at the start after a load.
    EXPECT_EQ(other.SelStart(), 0);
    // The loaded text goes on notifying, keeps no undo and keeps the control's settings.
    QTest::keyClicks(&other, "x");
    EXPECT_EQ(changes.count(), 2);
    // Typing after the load raises OnChange once more, bringing the count to 2, and still leaves
    // nothing to undo.
    EXPECT_FALSE(other.document()->isUndoAvailable());
}

TEST_F(RichEditTest, WhatTheControlSetsSurvivesSaveAndLoad) {
    // Paragraph 0 holds the Cyrillic word at 0–5, a surrogate pair at 7–8 and 'world' at 10–14.
    // 'second\tline' starts at 16 and 'third' at 28.
    fillPlain(QString::fromUtf8("Привет \xF0\x9F\x98\x80 world\nsecond\tline\nthird"));
    // 0+6 is the Cyrillic word; the centering below applies to its whole first paragraph.
    select(0, 6);
    edit.SelAttributes().setStyle(TFontStyle::Bold | TFontStyle::StrikeOut);
    edit.SelAttributes().setName("Verdana");
    edit.SelAttributes().setSize(17);
    edit.SelAttributes().setColor(0x123456);
    edit.Paragraph().setAlignment(TAlignment::Center);
    // 12+8 runs from 'rld' into 'secon', so the automatic colour, indent and bullet reach
    // paragraphs 0 and 1.
    select(12, 8);
    edit.SelAttributes().setColor(clWindowText);
    edit.Paragraph().setFirstIndent(36);
    edit.Paragraph().setNumbering(TNumberingStyle::Bullet);
    const QByteArray first = edit.SaveRtf();

    TRichEdit other;
    other.LoadRtf(first);
    // Saving what was loaded must give back the same bytes, so the round trip neither loses nor
    // adds anything set here.
    EXPECT_EQ(other.SaveRtf(), first);
    EXPECT_EQ(other.toPlainText(), edit.toPlainText());
    // Compares every character and paragraph attribute of both controls for the same selection.
    const auto same = [&](int start, int length) {
        SCOPED_TRACE(testing::Message() << "at " << start);
        select(start, length);
        other.setSelStart(start);
        other.setSelLength(length);
        EXPECT_EQ(other.SelAttributes().Style(), edit.SelAttributes().Style());
        EXPECT_EQ(other.SelAttributes().Name(), edit.SelAttributes().Name());
        EXPECT_EQ(other.SelAttributes().Size(), edit.SelAttributes().Size());
        EXPECT_EQ(other.SelAttributes().Color(), edit.SelAttributes().Color());
        EXPECT_EQ(other.Paragraph().FirstIndentTwips(), edit.Paragraph().FirstIndentTwips());
        EXPECT_EQ(other.Paragraph().Alignment(), edit.Paragraph().Alignment());
        EXPECT_EQ(other.Paragraph().Numbering(), edit.Paragraph().Numbering());
    };
    // Samples the Cyrillic word, the surrogate pair, the uncoloured 'rld' and the second
    // paragraph.
    same(0, 3);
    same(7, 2);
    same(12, 3);
    same(24, 2);
    other.setSelStart(0);
    other.setSelLength(1);
    // Besides matching each other, the loaded values are checked against what was set: BGR
    // 0x123456 at 0, and the automatic colour, 36-point indent and bullet at 14.
    EXPECT_EQ(other.SelAttributes().Color(), 0x123456u);
    other.setSelStart(14);
    other.setSelLength(1);
    EXPECT_EQ(other.SelAttributes().Color(), clWindowText);
    EXPECT_EQ(other.Paragraph().FirstIndent(), 36);
    EXPECT_EQ(other.Paragraph().Numbering(), TNumberingStyle::Bullet);
}

// Qt draws a bullet with its paragraph's own character format: a reloaded page must give its
// bullets the size and face they had when typed, not the control's default.
TEST_F(RichEditTest, BulletsKeepTheLookOfTheirTextThroughSaveAndLoad) {
    // A fixed size, so both controls lay out alike and their grabs can be compared.
    edit.resize(400, 200);
    edit.SelAttributes().setName("DejaVu Serif");
    edit.SelAttributes().setSize(14);
    // Face, size and bullet are set on an empty page, so they become the format of the typed text
    // and of its list.
    edit.Paragraph().setNumbering(TNumberingStyle::Bullet);
    QTest::keyClicks(&edit, "first item");
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClicks(&edit, "second item");
    // 0+2 lies in the first item, so only that paragraph's text grows to 20 points, after its
    // bullet already exists.
    select(0, 2);
    edit.SelAttributes().setSize(20);  // a paragraph whose text changed size after typing

    TRichEdit other;
    other.resize(edit.size());
    other.LoadRtf(edit.SaveRtf());
    ASSERT_EQ(other.document()->blockCount(), edit.document()->blockCount());
    for (QTextBlock typed = edit.document()->begin(), loaded = other.document()->begin();
         typed.isValid(); typed = typed.next(), loaded = loaded.next()) {
        SCOPED_TRACE(typed.text().toStdString());
        ASSERT_NE(loaded.textList(), nullptr);
        // Block formats are resolved against each document's default font, so unset properties
        // compare as the values actually drawn.
        const QFont want = typed.charFormat().font().resolve(edit.document()->defaultFont());
        const QFont got = loaded.charFormat().font().resolve(other.document()->defaultFont());
        EXPECT_EQ(got.pointSizeF(), want.pointSizeF());
        EXPECT_EQ(got.family(), want.family());
    }
    // Drops the 0+2 selection so its highlight does not differ from the loaded control, whose
    // caret is at 0 after a load.
    edit.setSelStart(0);
    EXPECT_EQ(other.grab().toImage(), edit.grab().toImage());
}

// A bullet takes the look of its paragraph's first text that shows, as the reader gives it: not
// of hidden text or a footnote before it.
TEST_F(RichEditTest, BulletsTakeTheLookOfTheFirstShownText) {
    // Under a bullet, the paragraph begins with hidden text at \fs40 and a footnote, and only then
    // the shown text at the default \fs20.
    edit.LoadRtf(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu "
        "Sans;}}\\f0\\fs20{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}"
        "{\\v\\fs40 hidden}{\\footnote note}shown\\par}");
    // After the whole page is set to 14 points, the block's format must be a plain character
    // format of 14 points, not the footnote's object format, both before and after a save and
    // load.
    edit.selectAll();
    edit.SelAttributes().setSize(14);
    TRichEdit loaded;
    loaded.LoadRtf(edit.SaveRtf());
    for (const TRichEdit* page : {&edit, &loaded}) {
        const QTextCharFormat f = page->document()->begin().charFormat();
        EXPECT_EQ(f.objectType(), QTextFormat::NoObject);
        EXPECT_EQ(f.fontPointSize(), 14);
    }
    // The loaded block format must equal the original in every property.
    EXPECT_EQ(edit.document()->begin().charFormat(), loaded.document()->begin().charFormat());
}

TEST_F(RichEditTest, LinesMatchTheParagraphsTheSearchReads) {
    // A line separator, a non-breaking space, an empty paragraph and a final paragraph end.
    fillPlain(QString("one") + QChar::LineSeparator + "two" + QChar::Nbsp + "x\n\nlast\n");
    const QByteArray rtf = edit.SaveRtf();
    QStringList paragraphs = rtf::paragraphs(rtf);
    // rtf::paragraphs reports an empty entry after the last paragraph end, which Lines() does not
    // include, so it is removed before comparing.
    if (!paragraphs.isEmpty() && paragraphs.back().isEmpty()) {
        paragraphs.removeLast();  // the end of the last paragraph
    }
    edit.LoadRtf(rtf);
    EXPECT_EQ(edit.Lines(), paragraphs);
    // Both readings agree: the separator splits, the non-breaking space becomes a space, the empty
    // paragraph stays, and no line follows the last end.
    EXPECT_EQ(edit.Lines(), (QStringList{"one", "two x", "", "last"}));
}

TEST_F(RichEditTest, SaveToFileWritesTheRtfOrRaises) {
    fillPlain("export me");
    QTemporaryDir dir;
    const QString path = dir.filePath("entry.rtf");
    // The written file must hold exactly the bytes SaveRtf() returns.
    edit.SaveToFile(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), edit.SaveRtf());

    // A path inside a folder that does not exist. SaveToFile must throw std::runtime_error with a
    // message that begins with the quoted path.
    const QString bad = dir.filePath("no such folder/entry.rtf");
    try {
        edit.SaveToFile(bad);
        FAIL() << "no error for " << bad.toStdString();
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Cannot create file \"" + bad + "\""))
            << e.what();
    }
}

// ---- keys -------------------------------------------------------------------------------------

TEST_F(RichEditTest, MaximumLengthHoldsForTypingButNotForLoading) {
    // A five-character limit: typing seven characters keeps 'abcde', and Return, which would add a
    // paragraph end, is refused.
    edit.setMaxLength(5);
    QTest::keyClicks(&edit, "abcdefg");
    EXPECT_EQ(edit.toPlainText(), "abcde");
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.GetTextLen(), 5);
    select(1, 2);  // typing over a selection frees its room
    QTest::keyClicks(&edit, "XY");
    // Replacing 'bc' with 'XY' leaves five characters, within the limit.
    EXPECT_EQ(edit.toPlainText(), "aXYde");
    QTest::keyClick(&edit, Qt::Key_Backspace);  // deleting is always allowed
    EXPECT_EQ(edit.GetTextLen(), 4);

    edit.LoadRtf(QByteArray(20, 'z'));  // plain text: the reader takes it as it is
    EXPECT_EQ(edit.GetTextLen(), 20);
}

TEST_F(RichEditTest, ALoadBeyondItsLengthKeepsTheTextThereWas) {
    edit.setPlainText("kept");
    // The second argument is a length limit. 21 characters over a limit of 20 make LoadRtf return
    // false and keep the old text, while exactly 20 loads.
    EXPECT_FALSE(edit.LoadRtf(QByteArray(21, 'z'), 20));
    EXPECT_EQ(edit.toPlainText(), "kept");
    EXPECT_TRUE(edit.LoadRtf(QByteArray(20, 'z'), 20));
    EXPECT_EQ(edit.GetTextLen(), 20);
}

// Word wrap lays out a long run without a break opportunity in time that grows with the square
// of its length: such a text is wrapped at any character, and shows in a moment.
TEST_F(RichEditTest, ATextWithAVeryLongRunIsWrappedAtAnyCharacter) {
    // Shown and sized so the text is really laid out and wrapped.
    edit.resize(400, 300);
    edit.show();
    // Whether each case must switch to wrapping at any character: 5000 repeats of short words and
    // 100 runs of 1000 must not, while a single 100,000-character run must, alone or between
    // words.
    const QByteArray run(100000, 'x');
    const struct {
        const char* what;
        QByteArray text;
        bool anywhere;
    } cases[] = {
        {"ordinary words", QByteArray("a few words ").repeated(5000), false},
        {"a run of 100,000 characters", run, true},
        {"the same run between words", "before " + run + " after", true},
        {"runs of 1,000 characters", (QByteArray(1000, 'y') + ' ').repeated(100), false},
    };
    for (const auto& c : cases) {
        edit.LoadRtf(c.text);
        // Asking for the last block's rectangle forces the whole text to be laid out before
        // WrapsAnywhere and the wrap mode are read.
        edit.document()->documentLayout()->blockBoundingRect(edit.document()->lastBlock());
        // The document's default wrap mode must match: WrapAnywhere for a long run, otherwise
        // WrapAtWordBoundaryOrAnywhere.
        EXPECT_EQ(edit.WrapsAnywhere(), c.anywhere) << c.what;
        EXPECT_EQ(
            edit.document()->defaultTextOption().wrapMode(),
            c.anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere)
            << c.what;
    }
}

TEST_F(RichEditTest, KeyDownHandlerCanSwallowAKey) {
    std::vector<std::pair<int, Qt::KeyboardModifiers>> seen;
    // The handler gets the key by reference. Setting it to 0 for Ctrl+= stops the control from
    // handling that press, while a plain = still types.
    QObject::connect(&edit, &TRichEdit::OnKeyDown, [&](int& key, Qt::KeyboardModifiers shift) {
        seen.emplace_back(key, shift);
        if (key == Qt::Key_Equal && (shift & Qt::ControlModifier)) {
            key = 0;
        }
    });
    QTest::keyClick(&edit, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(edit.toPlainText(), "");
    QTest::keyClick(&edit, Qt::Key_Equal);
    EXPECT_EQ(edit.toPlainText(), "=");
    const auto ctrlEqual =
        std::make_pair(int(Qt::Key_Equal), Qt::KeyboardModifiers(Qt::ControlModifier));
    // The Ctrl+= press must still have been reported to the handler before it was dropped.
    EXPECT_NE(std::find(seen.begin(), seen.end(), ctrlEqual), seen.end());
}

TEST_F(RichEditTest, KeysWithAltTypeNothingButAltGrTypesItsCharacter) {
    // Typed before the spy exists, so only the Alt presses are watched.
    QTest::keyClicks(&edit, "abc");
    QSignalSpy changes(&edit, &TRichEdit::OnChange);
    const std::pair<Qt::Key, Qt::KeyboardModifiers> altKeys[] = {
        {Qt::Key_T, Qt::AltModifier},
        {Qt::Key_X, Qt::AltModifier},
        {Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier},
        {Qt::Key_5, Qt::AltModifier},
        {Qt::Key_Space, Qt::AltModifier},
        {Qt::Key_Return, Qt::AltModifier},
        {Qt::Key_Return, Qt::AltModifier | Qt::ControlModifier},
    };
    for (const auto& [key, modifiers] : altKeys) {
        // Each event carries the text the key would otherwise type, in lower case or '\r' for
        // Return. So only the Alt modifier keeps that text out of the page.
        const QString text = key == Qt::Key_Return ? QString("\r") : QString(QChar(key)).toLower();
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&edit, &press);
        EXPECT_EQ(edit.toPlainText(), "abc")
            << QKeySequence(key | modifiers).toString().toStdString();
    }
    // None of the Alt presses changed the text or raised OnChange.
    EXPECT_EQ(changes.count(), 0);

    // AltGr types the third character of a key on many layouts.
    QKeyEvent altGr(QEvent::KeyPress, Qt::Key_Q, Qt::GroupSwitchModifier, "@");
    QApplication::sendEvent(&edit, &altGr);
    EXPECT_EQ(edit.toPlainText(), "abc@");
}

TEST_F(RichEditTest, WantTabsDecidesWhetherTabTypesATab) {
    // Cleared on each pass, so the expected text is just the tab or nothing.
    for (bool want : {true, false}) {
        edit.clear();
        edit.setWantTabs(want);
        QTest::keyClick(&edit, Qt::Key_Tab);
        EXPECT_EQ(edit.toPlainText(), want ? "\t" : "") << want;
    }
}

// Shortcuts pressed in the edit must trigger the window's actions exactly once each and leave the
// text alone. The actions only record their names, so an unchanged text shows the edit did not act
// on the keys itself.
TEST(RichEditWindowTest, EditingShortcutsReachTheWindowsActions) {
    QWidget window;
    // Parented to window, which deletes it.
    auto* edit = new TRichEdit(&window);
    const std::pair<const char*, QKeySequence> shortcuts[] = {
        {"undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {"select all", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {"copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"cut", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"underline", QKeySequence(Qt::CTRL | Qt::Key_U)},
        {"shift left", QKeySequence(Qt::CTRL | Qt::Key_H)},
    };
    std::vector<QString> triggered;
    for (const auto& [name, keys] : shortcuts) {
        auto* action = new QAction(QString::fromLatin1(name), &window);
        action->setShortcut(keys);
        window.addAction(action);
        // Each action records its own name, so a shortcut that reaches the wrong action fails the
        // name check.
        QObject::connect(action, &QAction::triggered,
                         [&triggered, action] { triggered.push_back(action->text()); });
    }
    window.show();
    // The window is made active and waited for, since window shortcuts are matched in the active
    // window.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTest::keyClicks(edit, "some text");
    for (const auto& [name, keys] : shortcuts) {
        triggered.clear();
        QTest::keySequence(edit, keys);
        // Exactly one trigger: no key sequence may fire two actions, or none.
        ASSERT_EQ(triggered.size(), 1u) << name;
        EXPECT_EQ(triggered.front(), QString::fromLatin1(name));
    }
    EXPECT_EQ(edit->toPlainText(), "some text");
}

// How many dark pixels the shown page has in each paragraph's band.
std::vector<int> inkPerParagraph(TRichEdit& edit) {
    // Processes pending events so the grab shows the latest layout.
    QApplication::processEvents();
    const QImage shot = edit.viewport()->grab().toImage();
    std::vector<int> ink;
    QAbstractTextDocumentLayout* layout = edit.document()->documentLayout();
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        // Each block's rectangle, clipped to the grab, bounds the pixels counted for that
        // paragraph; pixels with grey below 128 count as ink.
        const QRect band =
            layout->blockBoundingRect(block).toAlignedRect().intersected(shot.rect());
        int dark = 0;
        for (int y = band.top(); y <= band.bottom(); ++y) {
            for (int x = band.left(); x <= band.right(); ++x) {
                dark += qGray(shot.pixel(x, y)) < 128 ? 1 : 0;
            }
        }
        ink.push_back(dark);
    }
    return ink;
}

// A right-to-left paragraph read from RTF shows at the right edge, a left-to-right one at the
// left; the saved text gives the same picture again.
TEST(RichEditShownTest, RightToLeftParagraphsShowAtTheRight) {
    // Two right-to-left paragraphs and one left-to-right paragraph, at \fs24, which is 12 points
    // in RTF half-points.
    const QByteArray rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24\\pard\\rtlpar "
        "\\u1513?\\u1500?\\u1493?\\u1501? 2024\\par\\pard\\rtlpar 2024 Tel Aviv\\par\\pard "
        "Walk\\par}";
    TRichEdit edit;
    edit.resize(500, 200);
    edit.show();
    // Waits until the control is on screen, so the grabs show real drawing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    // Where each paragraph's ink begins and ends, across the page.
    const auto extents = [&edit] {
        QApplication::processEvents();
        const QImage shot = edit.viewport()->grab().toImage();
        std::vector<std::pair<int, int>> found;
        QAbstractTextDocumentLayout* layout = edit.document()->documentLayout();
        for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next()) {
            // Scans whole rows of each block's band for the leftmost and rightmost dark pixels; a
            // band without ink gives (width, −1).
            const QRect band = layout->blockBoundingRect(b).toAlignedRect() & shot.rect();
            int left = shot.width();
            int right = -1;
            for (int y = band.top(); y <= band.bottom(); ++y) {
                for (int x = 0; x < shot.width(); ++x) {
                    if (qGray(shot.pixel(x, y)) < 128) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
            }
            found.emplace_back(left, right);
        }
        return found;
    };
    edit.LoadRtf(rtf);
    const auto shown = extents();
    ASSERT_GE(shown.size(), 3u);
    const int width = edit.viewport()->width();
    // Right-to-left paragraphs must start right of the middle and reach within 20 pixels of the
    // right edge. The left-to-right one must start within 20 pixels of the left edge and end
    // before the middle.
    for (int i : {0, 1}) {
        EXPECT_GT(shown[i].first, width / 2) << i;
        EXPECT_GT(shown[i].second, width - 20) << i;
    }
    EXPECT_LT(shown[2].first, 20);
    EXPECT_LT(shown[2].second, width / 2);

    // Reloading the saved RTF must give the same extents, so paragraph direction survives the
    // round trip.
    edit.LoadRtf(edit.SaveRtf());
    EXPECT_EQ(extents(), shown);
}

TEST(RichEditShownTest, FormattingAWholeSelectionKeepsEveryParagraphDrawn) {
    // Each change runs on a fresh, shown control holding two typed paragraphs, with the whole text
    // selected.
    const std::vector<std::pair<const char*, std::function<void(TRichEdit&)>>> changes = {
        {"bold", [](TRichEdit& e) { e.SelAttributes().setStyle(TFontStyle::Bold, true); }},
        {"styles", [](TRichEdit& e) { e.SelAttributes().setStyle(TFontStyle::Italic); }},
        {"size", [](TRichEdit& e) { e.SelAttributes().setSize(14); }},
        {"face", [](TRichEdit& e) { e.SelAttributes().setName("DejaVu Serif"); }},
        {"colour", [](TRichEdit& e) { e.SelAttributes().setColor(0x800000); }},
    };
    for (const auto& [name, change] : changes) {
        TRichEdit edit;
        edit.resize(400, 200);
        edit.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
        QTest::keyClicks(&edit, "Hello bold world line one");
        QTest::keyClick(&edit, Qt::Key_Return);
        QTest::keyClicks(&edit, "Second line here");
        // Ink counts are taken before the change, and the first paragraph must show some ink for
        // the comparison to mean anything.
        const std::vector<int> before = inkPerParagraph(edit);
        ASSERT_EQ(before.size(), 2u);
        ASSERT_GT(before[0], 0);
        edit.selectAll();
        change(edit);
        edit.SelAttributes().setStyle(TFontStyle::Underline, true);  // and the next key after it
        // After the change, every paragraph must keep more than half the ink the second paragraph
        // had before, so none has vanished from the screen.
        for (int ink : inkPerParagraph(edit)) {
            EXPECT_GT(ink, before[1] / 2) << name;
        }
    }
}

// What one paragraph shows, across the whole width of the page.
QImage paragraphShown(TRichEdit& edit, int paragraph) {
    // Grabs the viewport and copies the rows of the paragraph's block rectangle across the full
    // width.
    QApplication::processEvents();
    const QImage shot = edit.viewport()->grab().toImage();
    const QTextBlock block = edit.document()->findBlockByNumber(paragraph);
    const QRectF band = edit.document()->documentLayout()->blockBoundingRect(block);
    return shot.copy(QRect(0, qRound(band.top()), shot.width(), qRound(band.height())));
}

// Shows rtf, the caret at its end, out of the paragraphs looked at.
bool showRtf(TRichEdit& edit, const QByteArray& rtf) {
    edit.resize(500, 300);
    edit.show();
    if (!QTest::qWaitForWindowExposed(&edit)) {
        return false;
    }
    edit.LoadRtf(rtf);
    // The caret goes to the end, past the paragraphs compared, so it is not in their pictures.
    edit.setSelStart(edit.GetTextLen());
    return true;
}

// The first column with ink in it; the width when there is none.
int firstInk(const QImage& image, int from = 0) {
    // Scans column by column and returns the first column holding any pixel with grey below 128.
    for (int x = from; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                return x;
            }
        }
    }
    return image.width();
}

// The paragraph shows its text where the paragraph plain shows the same text, and ink (its
// bullet) on the page left of it.
void expectMarkLeftOfText(TRichEdit& edit, int paragraph, int plain) {
    // plain is the reference paragraph, with the same text and no bullet.
    const QImage without = paragraphShown(edit, plain);
    const QImage shown = paragraphShown(edit, paragraph);
    ASSERT_EQ(shown.size(), without.size());
    // text is the first inked column of the reference, where its text begins; the reference must
    // show some ink.
    const int text = firstInk(without);
    ASSERT_LT(text, without.width());
    // From that column rightward both pictures must be identical, so the bullet moves no text.
    EXPECT_EQ(shown.copy(text, 0, shown.width() - text, shown.height()),
              without.copy(text, 0, without.width() - text, without.height()));
    // The strip left of the text, text − 1 columns wide, must contain ink. firstInk returns the
    // strip's width when there is none, which fails the check.
    EXPECT_LT(firstInk(shown.copy(0, 0, text - 1, shown.height())), text - 1);
}

// Bulleted items as other programs write them (the mark at \li+\fi, the text at \li) show their
// text where the same text stands at that indent without a bullet, and their bullet on the page
// left of it; taking the bullet away leaves the line on the page.
TEST(RichEditShownTest, BulletsOfOtherProgramsShowTheirMarkLeftOfTheirText) {
    TRichEdit edit;
    // Paragraphs: 0 'Item'; 1 'Item' at \li360; 2 a bullet item written with \pntext at
    // \fi-360\li360; 3 'Item' at \li720; 4 a bullet item with \listtext at \fi-360\li720; 5 'end'.
    ASSERT_TRUE(showRtf(
        edit,
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}{\\f1\\fcharset2 Symbol;}}\\f0\\fs24"
        "\\pard Item\\par\\pard\\li360 Item\\par"
        "\\pard{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li360"
        "{\\pntext\\f1\\'b7\\tab}Item\\par"
        "\\pard\\li720 Item\\par\\pard\\fi-360\\li720{\\listtext\\'b7\\tab}Item\\par\\pard end}"));
    // A copy of the first item, pasted before the last line.
    const QTextDocument& page = *edit.document();
    // Selects paragraph 2 together with its paragraph end, from its start up to the start of
    // paragraph 3.
    edit.setSelStart(page.findBlockByNumber(2).position());
    edit.setSelLength(page.findBlockByNumber(3).position() - edit.SelStart());
    edit.CopyToClipboard();
    // Pasting at the start of the last block puts the copy before 'end', so it becomes the block
    // before last.
    edit.setSelStart(page.lastBlock().position());
    edit.PasteFromClipboard();
    edit.setSelStart(edit.GetTextLen());
    const int pasted = page.lastBlock().previous().blockNumber();
    ASSERT_NE(page.findBlockByNumber(pasted).textList(), nullptr);
    // Each bullet item is paired with a plain paragraph at its text indent: the \li360 items with
    // paragraph 1, and the \li720 item with paragraph 3.
    const struct {
        int paragraph;
        int plain;  // the same text at the same indent without a bullet
    } bullets[] = {{2, 1}, {4, 3}, {pasted, 1}};
    for (const auto& b : bullets) {
        SCOPED_TRACE(b.paragraph);
        expectMarkLeftOfText(edit, b.paragraph, b.plain);
    }
    QApplication::processEvents();
    const QImage whole = edit.viewport()->grab().toImage();
    const QByteArray saved = edit.SaveRtf();
    EXPECT_EQ(saved.count("\\fi-360\\li360"), 2);  // the paste kept the item's shape
    // Reloading the saved RTF must draw the same page, pixel for pixel.
    edit.LoadRtf(saved);
    edit.setSelStart(edit.GetTextLen());
    QApplication::processEvents();
    EXPECT_EQ(edit.viewport()->grab().toImage(), whole);

    // Puts the caret in paragraph 2's 'Item' and removes its bullet. With \fi-360\li360 its first
    // line starts at 0, so it must draw like paragraph 0.
    edit.setSelStart(edit.FindText("Item", edit.document()->findBlockByNumber(2).position(), -1));
    edit.Paragraph().setNumbering(TNumberingStyle::None);
    edit.setSelStart(edit.GetTextLen());
    EXPECT_EQ(paragraphShown(edit, 2), paragraphShown(edit, 0));
}

// Bullets turned on for a paragraph whose first line hangs out left of the others put the mark
// there and the text at the left indent; turned off, the paragraph hangs as before.
TEST(RichEditShownTest, BulletsOnAHangingParagraphStandLeftOfItsText) {
    TRichEdit edit;
    // Paragraph 0 is 'Item' at \li720; paragraph 1 hangs with \fi-360\li720.
    ASSERT_TRUE(showRtf(edit,
                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}\\pard\\li720 Item\\par"
                        "\\pard\\fi-360\\li720 Item\\par\\pard end}"));
    const QImage hanging = paragraphShown(edit, 1);
    edit.setSelStart(edit.document()->findBlockByNumber(1).position());
    // Bullets on the hanging paragraph must put its text at 720, where paragraph 0 draws it, with
    // the mark to its left.
    edit.Paragraph().setNumbering(TNumberingStyle::Bullet);
    edit.setSelStart(edit.GetTextLen());
    expectMarkLeftOfText(edit, 1, 0);

    edit.setSelStart(edit.document()->findBlockByNumber(1).position());
    edit.Paragraph().setNumbering(TNumberingStyle::None);
    edit.setSelStart(edit.GetTextLen());
    // Turning bullets off must restore the exact earlier picture.
    EXPECT_EQ(paragraphShown(edit, 1), hanging);
}

// A heading whose look its style gives shows as the same heading with that look written out.
TEST(RichEditShownTest, HeadingsShowTheLookOfTheirStyle) {
    TRichEdit edit;
    // Paragraph 0 takes bold and \fs32 from style s1, while paragraph 1 writes \b\fs32 directly;
    // both must draw the same.
    ASSERT_TRUE(
        showRtf(edit,
                "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}{\\stylesheet{\\fs20 Normal;}"
                "{\\s1\\b\\fs32\\sbasedon0 heading 1;}}\\pard\\plain\\s1 Heading\\par"
                "\\pard\\plain\\b\\fs32 Heading\\par\\pard\\plain end}"));
    EXPECT_EQ(paragraphShown(edit, 0), paragraphShown(edit, 1));
}

// The bounds of the ink of what the page shows, glyph group by glyph group from the left: runs
// of columns with ink, split by blank columns.
std::vector<QRect> inkFromTheLeft(TRichEdit& edit) {
    QApplication::processEvents();
    const QImage shot = edit.viewport()->grab().toImage();
    std::vector<QRect> found;
    QRect run;
    // Each column's dark pixels are united into one rectangle and added to the current run. A
    // blank column closes a non-empty run and starts a new one.
    for (int x = 0; x < shot.width(); ++x) {
        QRect column;
        for (int y = 0; y < shot.height(); ++y) {
            if (qGray(shot.pixel(x, y)) < 128) {
                column |= QRect(x, y, 1, 1);
            }
        }
        if (column.isNull() && !run.isNull()) {
            found.push_back(run);
            run = QRect();
        }
        run |= column;
    }
    return found;
}

// Text that other programs write and the page keeps: superscript is drawn raised and smaller,
// an automatic footnote number as the number in its format, hidden text and the footnote's own
// text not at all; all of it is kept for the next save.
TEST(RichEditShownTest, KeptTextIsDrawnAsTheOtherProgramsShowIt) {
    // Each call loads body in 20-point text (\fs40) on a fresh 400×120 control and returns its
    // glyph groups together with the RTF it saves.
    const auto shown = [](const char* body) {
        TRichEdit edit;
        edit.resize(400, 120);
        edit.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&edit));
        edit.clearFocus();  // no caret in the picture
        edit.LoadRtf(QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs40 ") +
                     body + "\\par}");
        return std::make_pair(inkFromTheLeft(edit), edit.SaveRtf());
    };
    // 'H 2' gives two groups: the H and the 2.
    const auto [plain, plainRtf] = shown("H 2");
    const auto [raised, raisedRtf] = shown("H {\\super 2}");
    ASSERT_EQ(plain.size(), 2u);
    ASSERT_EQ(raised.size(), 2u);
    const QRect letter = raised[0];
    // The superscript 2 must end more than 3 pixels above the H's bottom and be shorter than the
    // plain 2.
    EXPECT_LT(raised[1].bottom(), letter.bottom() - 3);
    EXPECT_LT(raised[1].height(), plain[1].height());

    const auto [lowered, loweredRtf] = shown("H {\\sub 2}");
    ASSERT_EQ(lowered.size(), 2u);
    // The subscript 2 must reach more than one pixel below the H's bottom.
    EXPECT_GT(lowered[1].bottom(), letter.bottom() + 1);

    // An automatic footnote mark must draw like a superscript '1', within one pixel, while the
    // note's text is not drawn but is still saved.
    const auto [marked, markedRtf] =
        shown("H {\\super\\chftn}{\\footnote\\pard{\\super\\chftn} The note}");
    const auto [one, oneRtf] = shown("H {\\super 1}");
    ASSERT_EQ(marked.size(), 2u);
    ASSERT_EQ(one.size(), 2u);
    EXPECT_NEAR(marked[1].left(), one[1].left(), 1);
    EXPECT_NEAR(marked[1].top(), one[1].top(), 1);
    EXPECT_NEAR(marked[1].bottom(), one[1].bottom(), 1);
    EXPECT_TRUE(markedRtf.contains("The note")) << markedRtf.toStdString();

    // Where the hidden text stands the text is shaped in two pieces: a pixel may move.
    const auto [hidden, hiddenRtf] = shown("H{\\v WWW hidden} 2");
    // Hidden text adds no group, and each group keeps its plain size with its left edge within a
    // pixel; the hidden group is saved unchanged.
    ASSERT_EQ(hidden.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_NEAR(hidden[i].left(), plain[i].left(), 1) << i;
        EXPECT_EQ(hidden[i].size(), plain[i].size()) << i;
    }
    EXPECT_TRUE(hiddenRtf.contains("{\\v WWW hidden}")) << hiddenRtf.toStdString();
}

TEST_F(RichEditTest, HasNoUndoOfItsOwn) {
    // Typing leaves no undo history in the document, and Ctrl+Z with no window action present
    // changes nothing.
    QTest::keyClicks(&edit, "typed");
    EXPECT_FALSE(edit.document()->isUndoAvailable());
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);  // no window action here
    EXPECT_EQ(edit.toPlainText(), "typed");
}

}  // namespace
}  // namespace qb
