/*
 * Checks how TRichEdit takes in clipboard data (plain text, HTML, images and its own RTF) within
 * its length and RTF size limits, and that copying gives plain text with the RTF writer's output.
 * Each test builds a QMimeData and hands it to InsertMimeData through paste(), then inspects the
 * document through the edit's accessors, pictures() and richedit::pictureOf. The copy tests go
 * through the application clipboard, so a paste after CopyToClipboard reads back what the copy put
 * there.
 */
#include "platform/richedit/RichEdit.h"
#include "platform/richedit/RichEditPaste.h"

#include "platform/rtf/Rtf.h"

#include <gtest/gtest.h>

#include "platform/richedit/PrintQt.h"
#include "support/DocumentPictures.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

namespace qb {
namespace {

using test::pictures;

// A 3 by 2 image encoded in the named format, small enough that size limits are easy to set around
// it.
QByteArray encoded(const char* format) {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(QColor(10, 20, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

class RichEditPasteTest : public ::testing::Test {
  protected:
    // Takes ownership: the caller allocates data with new and must not use it afterwards.
    void paste(QMimeData* data) {
        edit.InsertMimeData(*data);
        delete data;
    }
    static QMimeData* text(const QString& t) {
        auto* data = new QMimeData;
        data->setText(t);
        return data;
    }
    QTextCharFormat formatAt(int position) {
        QTextCursor c(edit.document());
        // A cursor reports the format of the character before it, hence position + 1.
        c.setPosition(position + 1);
        return c.charFormat();
    }

    TRichEdit edit;
};

TEST_F(RichEditPasteTest, PlainTextTakesTheFormatAtTheCaretAndLosesControlCharacters) {
    // Bold set before pasting is the format at the caret, which plain text must take on.
    edit.SelAttributes().setStyle(TFontStyle::Bold);
    paste(text(QString::fromUtf8("one\r\ntwo\rthree\nx\x01y\tz")));
    // CR LF, a lone CR and a lone LF each become one break, and control characters go except the
    // tab.
    EXPECT_EQ(edit.toPlainText(), "one\ntwo\nthree\nxy\tz");
    EXPECT_TRUE(formatAt(0).font().bold());
    EXPECT_TRUE(formatAt(edit.GetTextLen() - 1).font().bold());
}

TEST_F(RichEditPasteTest, PasteIsCutToTheMaximumLength) {
    edit.setMaxLength(6);
    paste(text("abc"));
    // With a limit of 6, "abc" fits, only "def" of "defgh" fits, and "more" then finds no room.
    paste(text("defgh"));
    EXPECT_EQ(edit.toPlainText(), "abcdef");
    paste(text("more"));
    EXPECT_EQ(edit.toPlainText(), "abcdef");
    edit.setSelStart(1);
    edit.setSelLength(2);  // the selection's room is free again
    // Replacing "bc" frees two places, so only "XY" of "XYZ" goes in.
    paste(text("XYZ"));
    EXPECT_EQ(edit.toPlainText(), "aXYdef");

    // Never half of a character beyond U+FFFF.
    edit.clear();
    edit.setMaxLength(2);
    // The character after "a" takes two UTF-16 units but only one place is left, so it is left out
    // whole.
    paste(text(QString::fromUtf8("a\xF0\x9F\x98\x80")));
    EXPECT_EQ(edit.toPlainText(), "a");

    // Rich content is cut the same way.
    edit.clear();
    auto* html = new QMimeData;
    html->setHtml("<b>bold</b>text");
    html->setText("boldtext");
    // The limit of 2 still holds after clear, so only "bo" of the HTML comes in, still bold.
    paste(html);
    EXPECT_EQ(edit.toPlainText(), "bo");
    EXPECT_TRUE(formatAt(1).font().bold());
}

TEST_F(RichEditPasteTest, PasteNeverBringsTheRtfBeyondItsMaximumSize) {
    const QByteArray picture = encoded("PNG");
    // Room for the current RTF, twice the picture's bytes and 200 more: a picture's bytes are
    // saved as hex, two characters per byte, so one picture fits and a second does not.
    edit.setMaxRtfSize(edit.SaveRtf().size() + 2 * picture.size() + 200);
    auto* image = new QMimeData;
    image->setData("image/png", picture);
    paste(image);
    ASSERT_EQ(pictures(*edit.document()).size(), 1u);
    image = new QMimeData;
    image->setData("image/png", picture);
    paste(image);  // a second picture's hex is more than the size leaves
    EXPECT_EQ(pictures(*edit.document()).size(), 1u);

    edit.clear();
    edit.setMaxRtfSize(edit.SaveRtf().size() + 100);
    // With only 100 spare bytes, 200 letters overshoot and the whole paste is refused, not cut; 5
    // letters then fit.
    paste(text(QString(200, u'a')));
    EXPECT_EQ(edit.GetTextLen(), 0);
    paste(text(QString(5, u'a')));
    EXPECT_EQ(edit.GetTextLen(), 5);
    EXPECT_LE(edit.SaveRtf().size(), edit.MaxRtfSize());
}

TEST_F(RichEditPasteTest, PastingAVeryLongRunWrapsTheTextAtAnyCharacter) {
    edit.resize(400, 300);
    edit.show();
    paste(text("short words only "));
    EXPECT_FALSE(edit.WrapsAnywhere());
    // Two halves that make one run where they meet.
    paste(text(QString(20000, u'x')));
    // One run of 20000 characters does not yet turn on wrapping at any character; the joined run
    // of 40000 does.
    EXPECT_FALSE(edit.WrapsAnywhere());
    edit.setSelStart(edit.GetTextLen());
    paste(text(QString(20000, u'x')));
    // Lays out the last block before the check, so the joined run has been laid out when
    // WrapsAnywhere is read.
    edit.document()->documentLayout()->blockBoundingRect(edit.document()->lastBlock());
    EXPECT_TRUE(edit.WrapsAnywhere());
}

TEST_F(RichEditPasteTest, HtmlKeepsOnlyWhatTheWriterSaves) {
    auto* data = new QMimeData;
    // Alignment, bold, a link, a background, a size, a colour, raised text, a picture from a local
    // file, a table and a numbered list.
    data->setHtml(
        "<p style='text-align:center'><b>Bold</b> <a href='http://x/'>link</a> "
        "<span style='background:yellow; font-size:13.5pt; color:#123456; vertical-align:super'>"
        "big</span><img src='file:///etc/hostname'></p>"
        "<table><tr><td>cell</td><td>two</td></tr></table><ol><li>item</li></ol>");
    data->setText("Bold link big");
    paste(data);
    const QTextDocument& doc = *edit.document();
    // Table cells become paragraphs; the paragraph that follows a table stays.
    EXPECT_EQ(edit.Lines(), (QStringList{"Bold link big", "cell", "two", "", "item"}));
    EXPECT_TRUE(pictures(doc).empty());
    EXPECT_TRUE(formatAt(0).font().bold());
    EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            EXPECT_FALSE(f.isAnchor()) << it.fragment().text().toStdString();
            EXPECT_FALSE(f.hasProperty(QTextFormat::BackgroundBrush));
            EXPECT_FALSE(f.hasProperty(QTextFormat::TextVerticalAlignment));
        }
    }
    // Positions 10 to 12 hold "big" in "Bold link big".
    edit.setSelStart(10);
    edit.setSelLength(3);
    // 13.5pt reads back as 13.
    EXPECT_EQ(edit.SelAttributes().Size(), 13);
    // The colour #123456 reads back with its bytes in reverse order.
    EXPECT_EQ(edit.SelAttributes().Color(), 0x563412u);
    edit.setSelStart(edit.GetTextLen() - 1);
    EXPECT_EQ(edit.Paragraph().Numbering(), TNumberingStyle::Bullet);  // lists become bullets
}

TEST_F(RichEditPasteTest, PngAndJpegPicturesAreKeptAsTheyAre) {
    for (const char* kind : {"png", "jpeg"}) {
        edit.clear();
        // QImage::save takes the upper-case format name, while the MIME type takes the lower-case
        // kind.
        const QByteArray bytes = encoded(kind == QByteArray("png") ? "PNG" : "JPEG");
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/") + kind, bytes);
        paste(data);
        const auto found = pictures(*edit.document());
        ASSERT_EQ(found.size(), 1u) << kind;
        const auto picture = richedit::pictureOf(*edit.document(), found.front());
        ASSERT_TRUE(picture.has_value());
        // The bytes stay exactly as pasted, not re-encoded, and the picture counts as one
        // character.
        EXPECT_EQ(picture->bytes, bytes);
        EXPECT_EQ(picture->kind, QByteArray(kind));
        EXPECT_EQ(edit.GetTextLen(), 1);
    }
}

TEST_F(RichEditPasteTest, OtherImagesBecomePngAndBrokenOnesAreDropped) {
    auto* image = new QMimeData;
    QImage bitmap(4, 4, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    // A QImage with no encoded bytes must be encoded, and PNG is the kind it is expected to get.
    image->setImageData(bitmap);
    paste(image);
    auto found = pictures(*edit.document());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(richedit::pictureOf(*edit.document(), found.front())->kind, "png");

    edit.clear();
    auto* broken = new QMimeData;
    // Bytes that begin like a PNG but do not decode insert nothing.
    broken->setData("image/png", "\x89PNG not really");
    paste(broken);
    EXPECT_EQ(edit.GetTextLen(), 0);

    auto* other = new QMimeData;
    other->setData("application/x-something", "data");
    paste(other);
    EXPECT_EQ(edit.GetTextLen(), 0);
}

TEST_F(RichEditPasteTest, CopyGivesPlainTextAndTheWritersRtf) {
    QTextCursor c(edit.document());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText("keep ");
    c.insertText("this", bold);
    c.insertText(" out");
    edit.setSelStart(5);
    edit.setSelLength(4);
    edit.CopyToClipboard();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), "this");
    QTextDocument selection;
    QTextCursor(&selection).insertText("this", bold);
    // The clipboard's RTF is exactly what rtf::write gives for a document holding only the bold
    // selection.
    EXPECT_EQ(data->data("text/rtf"), rtf::write(selection));

    // Pasting it back goes through the reader.
    edit.setSelStart(edit.GetTextLen());
    edit.PasteFromClipboard();
    EXPECT_EQ(edit.toPlainText(), "keep this outthis");
    edit.setSelStart(14);
    edit.setSelLength(4);
    EXPECT_EQ(edit.SelAttributes().Style(), TFontStyle::Bold);
}

// Whole paragraphs copied from the start of a bulleted or a plain one paste as those
// paragraphs, an empty one among them only where it was copied.
TEST_F(RichEditPasteTest, CopiedParagraphsPasteWithoutAnEmptyOneBeforeThem) {
    // RTF for a bullet paragraph indented by 360 twips.
    const char* const bullet = "{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}\\li360 ";
    const struct {
        QByteArray body;  // paragraph 1 on is copied, up to "third"
        QStringList lines;
        bool bullet;  // the first pasted paragraph
    } cases[] = {
        {"\\pard first\\par second\\par third", {"second"}, false},
        {QByteArray("\\pard first\\par") + bullet + "second\\par\\pard third", {"second"}, true},
        {QByteArray("\\pard first\\par\\par") + bullet + "second\\par\\pard third",
         {"", "second"},
         false},
    };
    edit.resize(300, 200);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        edit.LoadRtf("{\\rtf1 " + c.body + "}");
        // From the start of paragraph 1 up to the start of the last one, so the copy holds whole
        // paragraphs ending in a break.
        const int start = edit.document()->findBlockByNumber(1).position();
        edit.setSelStart(start);
        edit.setSelLength(edit.document()->lastBlock().position() - start);
        edit.CopyToClipboard();
        edit.clear();
        edit.PasteFromClipboard();
        EXPECT_EQ(edit.Lines(), c.lines);
        EXPECT_EQ(edit.document()->begin().textList() != nullptr, c.bullet);
        // What the first line shows: the text, or nothing at all.
        QApplication::processEvents();
        const QImage shot = edit.viewport()->grab().toImage();
        const QRect top =
            edit.document()->documentLayout()->blockBoundingRect(edit.document()->begin()).toRect();
        bool ink = false;
        // Any pixel darker than middle grey within the first block's rows counts as ink.
        for (int y = top.top(); y <= top.bottom(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                ink = ink || qGray(shot.pixel(x, y)) < 128;
            }
        }
        EXPECT_EQ(ink, !c.lines.front().isEmpty());
    }
}

TEST_F(RichEditPasteTest, PastedPicturesSurviveSaveAndLoad) {
    const QByteArray jpeg = encoded("JPEG");
    paste(text("before "));
    auto* data = new QMimeData;
    data->setData("image/jpeg", jpeg);
    paste(data);
    paste(text(" after"));
    // The picture is saved under its own JPEG kind, not re-encoded.
    const QByteArray rtf = edit.SaveRtf();
    EXPECT_TRUE(rtf.contains("\\jpegblip"));

    TRichEdit other;
    other.LoadRtf(rtf);
    EXPECT_EQ(other.toPlainText(), edit.toPlainText());
    const auto found = pictures(*other.document());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(richedit::pictureOf(*other.document(), found.front())->bytes, jpeg);
    // Saving again after loading gives the same RTF byte for byte.
    EXPECT_EQ(other.SaveRtf(), rtf);

    // A copy of the picture pastes as the same picture.
    other.setSelStart(7);
    other.setSelLength(1);
    other.CopyToClipboard();
    edit.clear();
    edit.PasteFromClipboard();
    const auto pasted = pictures(*edit.document());
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(richedit::pictureOf(*edit.document(), pasted.front())->bytes, jpeg);
}

}  // namespace
}  // namespace qb
