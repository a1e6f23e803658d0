#include "platform/richedit/RichEdit.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace qb {
namespace {

QByteArray pictureRtf() {
    QImage image(40, 48, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "{\\pict\\pngblip " + png.toHex() + "}";
}

// Ten paragraphs, repeated: a page taller than the stretches Qt's layout keeps marks for.
constexpr int kSectionBlocks = 10;
constexpr int kSections = 8;

QByteArray pageRtf() {
    const QByteArray words =
        "the evening was warm and we sat outside until the light went from the garden ";
    const QByteArray section =
        "\\pard " + words + words +
        "\\par"
        "\\pard first item " +
        words +
        "\\par"
        "\\pard second item\\par"
        "\\pard indented " +
        words + words +
        "\\par"
        "\\pard centred " +
        words +
        "\\par"
        "\\pard a picture " +
        pictureRtf() + " in a line " + words +
        "\\par"
        "\\pard\\rtlpar \\u1513?\\u1500?\\u1493?\\u1501? \\u1513?\\u1500?\\u1493?\\u1501?\\par"
        "\\pard \\u1513?\\u1500?\\u1493?\\u1501? short\\par"
        "\\pard\\fs28 larger " +
        words +
        "\\par"
        "\\pard\\fs20 last " +
        words + words + "\\par";
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs20" +
           section.repeated(kSections) + "}";
}

// Every paragraph's place and its lines, as drawn.
QStringList shapeOf(const QTextDocument& doc) {
    QStringList shape;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout& layout = *block.layout();
        const QTextOption option = layout.textOption();
        shape << QStringLiteral("block %1 at %2,%3 align %4 direction %5 wrap %6")
                     .arg(block.blockNumber())
                     .arg(layout.position().x())
                     .arg(layout.position().y())
                     .arg(int(option.alignment()))
                     .arg(int(option.textDirection()))
                     .arg(int(option.wrapMode()));
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            shape << QStringLiteral("  line %1 at %2,%3 width %4 height %5 text %6+%7 natural %8")
                         .arg(i)
                         .arg(line.x())
                         .arg(line.y())
                         .arg(line.width())
                         .arg(line.height())
                         .arg(line.textStart())
                         .arg(line.textLength())
                         .arg(line.naturalTextWidth());
        }
    }
    return shape;
}

// A page with bullets, an indent, a centred and a right-to-left paragraph, a picture and a
// larger size, typed into in place, as a user does.
class RichEditLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        edit.resize(380, 600);
        edit.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
        edit.LoadRtf(pageRtf());
        edit.setCursorWidth(0);  // a blinking caret would differ between two pictures
        for (int first = 0; first < kSections * kSectionBlocks; first += kSectionBlocks) {
            QTextCursor at(block(first + 1));
            at.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
            edit.setTextCursor(at);
            edit.Paragraph().setNumbering(TNumberingStyle::Bullet);
            edit.setTextCursor(QTextCursor(block(first + 3)));
            edit.Paragraph().setFirstIndent(36);
            edit.setTextCursor(QTextCursor(block(first + 4)));
            edit.Paragraph().setAlignment(TAlignment::Center);
        }
        edit.document()->documentLayout()->documentSize();  // the whole text laid out
    }

    QTextBlock block(int number) const { return edit.document()->findBlockByNumber(number); }

    void typeAt(int number, int offset, const char* keys) {
        QTextCursor at(block(number));
        at.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, offset);
        edit.setTextCursor(at);
        type(keys);
    }
    // Each key shown before the next, as a user types.
    void type(const char* keys) {
        for (const char* key = keys; *key != 0; ++key) {
            QTest::keyClick(&edit, *key);
            QApplication::processEvents();
        }
    }
    void press(int number, int offset, Qt::Key key) {
        typeAt(number, offset, "");
        QTest::keyClick(&edit, key);
    }

    // The page as shown now (what the screen holds, repainted only where the edits asked) is
    // the page Qt's layout gives the same text afresh.
    void expectAsLaidOutAfresh() {
        QApplication::processEvents();
        const QStringList typed = shapeOf(*edit.document());
        const QImage shown = onScreen();
        QTextDocument& doc = *edit.document();
        doc.markContentsDirty(0, doc.characterCount());
        doc.documentLayout()->documentSize();
        edit.viewport()->repaint();
        EXPECT_EQ(typed, shapeOf(doc));
        EXPECT_EQ(shown, onScreen());
    }
    QImage onScreen() {
        QApplication::processEvents();
        return edit.screen()->grabWindow(edit.winId()).toImage();
    }

    TRichEdit edit;
};

TEST_F(RichEditLayoutTest, TypingInAParagraphLaysOutThePageAsAfresh) {
    // Paragraph, offset, keys: words that stay in their line, wrap to a new line and come back.
    const struct Case {
        int block;
        int offset;
        const char* keys;
    } cases[] = {
        {2, 0, "ab"},  // the text after the caret moves along its line
        {0, 10, "and more "},
        {1, 0, "a bullet "},
        {2, 6, " that grows past the end of its line for sure and more"},
        {3, 3, "in "},
        {4, 20, "centred words "},
        {5, 12, "beside "},
        {6, 2, "ab "},
        {7, 0, " x"},  // a left-to-right letter first turns the paragraph
        {7, 10, "er"},
        {8, 5, "big "},
        {9, 40, "the last words of the page "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        typeAt(c.block, c.offset, c.keys);
        if (c.block == 6 || c.block == 7) {
            // In a line of both directions Qt's caret carries a mark of its direction that
            // reaches beyond what Qt repaints when the caret moves, with any layout.
            edit.setSelStart(0);
            edit.viewport()->repaint();
        }
        expectAsLaidOutAfresh();
    }
    // Larger letters in a paragraph of one line and of several make their lines taller.
    for (int number : {2, 9}) {
        SCOPED_TRACE(number);
        typeAt(number, 2, "a");
        edit.SelAttributes().setSize(22);
        type("Tall");
        expectAsLaidOutAfresh();
    }
}

TEST_F(RichEditLayoutTest, EditsBelowTypingPlaceEveryParagraphAsAfresh) {
    // Typing higher up, then paragraphs made, joined and formatted lower down, and typing
    // again between them.
    typeAt(0, 4, "some words ");
    press(67, 2, Qt::Key_Return);
    expectAsLaidOutAfresh();
    typeAt(13, 5, "more ");
    press(13, 8, Qt::Key_Return);
    typeAt(39, 3, "and ");
    press(48, 0, Qt::Key_Backspace);
    expectAsLaidOutAfresh();
    typeAt(1, 2, "xy");
    press(1, 2, Qt::Key_Backspace);
    edit.setTextCursor(QTextCursor(block(55)));
    edit.Paragraph().setFirstIndent(24);
    typeAt(55, 1, "indented ");
    expectAsLaidOutAfresh();
    typeAt(22, 0, "up ");
    typeAt(59, 1, "down ");
    typeAt(30, 1, "between ");
    edit.selectAll();
    edit.SelAttributes().setName("DejaVu Serif");
    typeAt(70, 3, "after ");
    expectAsLaidOutAfresh();
}

}  // namespace
}  // namespace qb
