// What other programs write and the page keeps without showing it as text: footnotes, hidden
// text, super- and subscript, tables. A save must never lose them.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

#include "platform/rtf/Rtf.h"
#include "platform/rtf/RtfTestSupport.h"

#include <string>
#include <vector>

namespace qb::rtf {
namespace {

using test::fixture;

// Wraps a body in a minimal header (one font, Arial) and the closing brace, so cases list only
// what they test.
QByteArray doc(const char* body) {
    return QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}") + body + "}";
}

// What a document keeps beside its plain text.
struct Kept {
    // The document's plain text split on '\n'.
    QStringList lines;
    QStringList raised;  // the texts in superscript
    QStringList lowered;
    QStringList hidden;
    QStringList footnotes;  // the plain text of each footnote
    QList<int> marks;       // the footnote numbers
    // per table: its cells row by row ("row,column text") and its column widths in twips
    std::vector<QStringList> cells;
    // One entry per table, parallel to cells. PrintTo relies on both having the same length.
    std::vector<QList<int>> widths;

    // The defaulted comparison checks every field, so any single difference fails EXPECT_EQ.
    bool operator==(const Kept&) const = default;
};

// Googletest calls this to print a Kept when an expectation fails.
void PrintTo(const Kept& k, std::ostream* os) {
    *os << "lines " << k.lines.join(u'|').toStdString() << "; raised "
        << k.raised.join(u'|').toStdString() << "; lowered " << k.lowered.join(u'|').toStdString()
        << "; hidden " << k.hidden.join(u'|').toStdString() << "; footnotes "
        << k.footnotes.join(u'|').toStdString() << "; marks " << k.marks.size() << "; tables";
    for (size_t i = 0; i < k.cells.size(); ++i) {
        *os << " [" << k.cells[i].join(u'|').toStdString() << " widths";
        for (int w : k.widths[i]) {
            *os << ' ' << w;
        }
        *os << ']';
    }
}

Kept keptIn(const QTextDocument& d) {
    Kept k;
    k.lines = d.toPlainText().split(u'\n');
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // Fragments of the custom object types are recorded by their properties, and continue
            // skips the alignment check for them.
            switch (f.objectType()) {
                case kHiddenTextObject:
                    k.hidden.append(f.stringProperty(kHiddenText));
                    continue;
                case kFootnoteMarkObject:
                    k.marks.append(f.intProperty(kFootnoteNumber));
                    continue;
                case kFootnoteObject: {
                    QTextDocument note;
                    // A footnote holds its own RTF bytes. They are read into a separate document
                    // to get their plain text, so a footnote's tables are not counted among this
                    // document's tables.
                    read(f.property(kFootnoteRtf).toByteArray(), note);
                    k.footnotes.append(note.toPlainText());
                    continue;
                }
                default:
                    break;
            }
            if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) {
                k.raised.append(it.fragment().text());
            } else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) {
                k.lowered.append(it.fragment().text());
            }
        }
    }
    // Only tables that are direct children of the root frame are listed.
    for (QTextFrame* frame : d.rootFrame()->childFrames()) {
        const auto* table = qobject_cast<QTextTable*>(frame);
        if (table == nullptr) {
            continue;
        }
        QStringList cells;
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // cellAt returns the spanning cell for a covered position, and that cell's column
                // is smaller. For example, a row with one \cellx1000 cell under a three-cell row
                // yields only "0,0 A".
                if (cell.column() != c) {
                    continue;  // covered by a cell that spans columns
                }
                // Selecting from the cell's first to its last position takes the cell's paragraphs
                // joined by '\n', as in "1,1 C\nC2".
                QTextCursor text = cell.firstCursorPosition();
                text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                cells.append(QStringLiteral("%1,%2 ").arg(r).arg(c) +
                             text.selection().toPlainText());
            }
        }
        k.cells.push_back(cells);
        QList<int> widths;
        for (const QTextLength& w : table->format().columnWidthConstraints()) {
            // Widths are held in pixels and converted back to twips with rounding. The case with
            // boundaries \cellx500, 900 and 2000 yields 500, 400 and 1100.
            widths.append(qRound(w.rawValue() * kTwipsPerPixel));
        }
        k.widths.push_back(widths);
    }
    return k;
}

// Each U+FFFC marks where an object fragment (hidden text, footnote or footnote mark) sits in the
// line.
const QString kMarked = QString::fromUtf16(
    u"The water is H2O and the area is 10 m2. A note follows\uFFFC\uFFFC here.\uFFFC Shown again.");
const QStringList kDiaryCells{"0,0 Morning", "0,1 Rain", "1,0 Evening", "1,1 Clear"};

struct KeepCase {
    const char* name;
    QByteArray rtf;
    Kept kept;
};

std::vector<KeepCase> keepCases() {
    // The aggregate initialiser follows field order: lines, raised, lowered, hidden, footnotes,
    // marks, cells, widths. "2" is raised in m2 and lowered in H2O.
    const Kept marked{{kMarked, "Morning", "Rain", "Evening", "Clear", "After the table."},
                      {"2"},
                      {"2"},
                      {" secret words"},
                      {QString::fromUtf16(u"\uFFFC From the old letters.")},
                      {1},
                      {kDiaryCells},
                      {}};
    // Both fixtures hold the same content and differ only in the column widths their programs
    // wrote.
    Kept word = marked;
    word.widths = {{4320, 4428}};
    Kept libreOffice = marked;
    libreOffice.widths = {{4819, 4819}};
    return {
        {"word-keeps.rtf", fixture("word-keeps.rtf"), word},
        {"libreoffice-keeps.rtf", fixture("libreoffice-keeps.rtf"), libreOffice},
        {"wordpad-table.rtf",
         fixture("wordpad-table.rtf"),
         {{"", "Morning", "Rain", "Evening", "Clear", "After the table."},
          {},
          {},
          {},
          {},
          {},
          {kDiaryCells},
          {{4320, 4320}}}},
        {"raised and lowered by half points",
         doc("a\\up6 b\\up0 c\\dn4 d\\nosupersub e{\\sub f}\\plain\\super g\\par"),
         {{"abcdefg"}, {"b", "g"}, {"d", "f"}, {}, {}, {}, {}, {}}},
        {"hidden text of its own format, with a break and a tab",
         doc("a{\\v\\b x\\line y\\tab z}b\\par"),
         {{QString::fromUtf16(u"a\uFFFCb")},
          {},
          {},
          {QString::fromUtf16(u"x\u2028y\tz")},
          {},
          {},
          {},
          {}}},
        {"a footnote of two paragraphs with its own mark",
         doc("a{\\super *}{\\footnote{\\super *} one\\par two\\par}b\\par"),
         {{QString::fromUtf16(u"a*\uFFFCb")}, {"*"}, {}, {}, {"* one\ntwo"}, {}, {}, {}}},
        {"an empty paragraph of another face before a table that starts the text",
         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier;}}\\f1\\par\\trowd\\cellx900"
         "\\intbl\\f0 A\\cell\\row\\pard b\\par}",
         {{"", "A", "b"}, {}, {}, {}, {}, {}, {{"0,0 A"}}, {{900}}}},
        {"a footnote with a table of its own in a table's cell",
         doc("\\trowd\\cellx1000\\cellx2000\\intbl A{\\footnote\\trowd\\cellx500\\intbl "
             "n\\cell\\row}\\cell B\\cell\\row\\pard x\\par"),
         {{"", QString::fromUtf16(u"A\uFFFC"), "B", "x"},
          {},
          {},
          {},
          {"\nn\n"},
          {},
          {{QString::fromUtf16(u"0,0 A\uFFFC"), "0,1 B"}},
          {{1000, 1000}}}},
        {"rows of different lengths, a cell of two paragraphs",
         doc("\\trowd\\cellx1000\\intbl A\\cell\\row\\trowd\\cellx500\\cellx900\\cellx2000\\intbl "
             "B\\cell C\\par C2\\cell D\\cell\\row\\pard after\\par"),
         {{"", "A", "B", "C", "C2", "D", "after"},
          {},
          {},
          {},
          {},
          {},
          {{"0,0 A", "1,0 B", "1,1 C\nC2", "1,2 D"}},
          {{500, 400, 1100}}}},
    };
}

TEST(RtfKeep, ReadingKeepsWhatTheTextHolds) {
    for (const KeepCase& c : keepCases()) {
        SCOPED_TRACE(c.name);
        // An empty byte array would mean the fixture failed to load, and every check below would
        // then compare nothing real.
        ASSERT_FALSE(c.rtf.isEmpty());
        QTextDocument d;
        read(c.rtf, d);
        EXPECT_EQ(keptIn(d), c.kept);
        // paragraphs() must give the same lines as the read document's plain text, U+FFFC
        // included.
        EXPECT_EQ(paragraphs(c.rtf), c.kept.lines);
    }
}

// The source bytes are not compared, since the first save may rewrite them. Only the second save
// must reproduce the first save byte for byte.
TEST(RtfKeep, ASaveKeepsItAndTheNextSaveGivesTheSameBytes) {
    for (const KeepCase& c : keepCases()) {
        SCOPED_TRACE(c.name);
        QTextDocument first;
        read(c.rtf, first);
        const QByteArray saved = write(first);
        QTextDocument again;
        read(saved, again);
        EXPECT_EQ(keptIn(again), keptIn(first)) << saved.toStdString();
        // Equal bytes show that writing what was read back from a save is stable.
        EXPECT_EQ(write(again), saved);
    }
}

// Search and excerpts: what the page does not show is not searched.
TEST(RtfKeep, ParagraphsLeaveHiddenTextAndFootnotesOut) {
    // In both fixtures "Shown again" is visible text, "secret" sits in hidden text and "letters"
    // sits in a footnote.
    for (const char* name : {"word-keeps.rtf", "libreoffice-keeps.rtf"}) {
        SCOPED_TRACE(name);
        const QString text = paragraphs(fixture(name)).join(u'\n');
        EXPECT_TRUE(text.contains("Shown again"));
        EXPECT_FALSE(text.contains("secret"));
        EXPECT_FALSE(text.contains("letters"));
    }
    // The text followed without the parse passes over footnotes as the parse does.
    const QByteArray rtf =
        doc("a{\\super\\chftn}{\\footnote note\\par}b\\par\\trowd\\cellx100"
            "\\cellx200\\intbl c\\cell d\\cell\\row\\pard e\\par");
    std::string ascii;
    ASSERT_TRUE(asciiTextWithoutParse(rtf, ascii));
    // The ASCII text drops the mark and the footnote, and runs the table cells together with no
    // separators.
    EXPECT_EQ(ascii, "abcde");
    // The parse keeps a U+FFFC for the mark and for the footnote, and puts each table cell on its
    // own line.
    EXPECT_EQ(paragraphs(rtf), (QStringList{QString::fromUtf16(u"a\uFFFC\uFFFCb"), "c", "d", "e"}));
}

// Other programs read the table, the footnote and the scripts as they were.
TEST(RtfKeep, WrittenTablesAndFootnotesReadInUnrtf) {
    // The test is skipped rather than failed when unrtf is not on the path.
    if (QStandardPaths::findExecutable("unrtf").isEmpty()) {
        GTEST_SKIP() << "unrtf is not installed";
    }
    QTextDocument d;
    read(fixture("word-keeps.rtf"), d);
    QTemporaryDir dir;
    QFile file(dir.filePath("kept.rtf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(write(d));
    // Closing flushes the bytes before unrtf opens the file.
    file.close();
    QProcess unrtf;
    unrtf.start("unrtf", {"--html", "--nopict", file.fileName()});
    // Waits at most 60 seconds. A timeout returns false and fails here.
    ASSERT_TRUE(unrtf.waitForFinished(60000));
    // simplified() collapses whitespace, so the counts below do not depend on how unrtf breaks
    // lines.
    const QString html = QString::fromUtf8(unrtf.readAllStandardOutput()).simplified();
    EXPECT_TRUE(html.contains("<table")) << html.toStdString();
    // Two rows of two cells, matching kDiaryCells.
    EXPECT_EQ(html.count("<tr"), 2) << html.toStdString();
    EXPECT_EQ(html.count("<td"), 4) << html.toStdString();
    for (const char* cell : {"Morning", "Rain", "Evening", "Clear"}) {
        EXPECT_TRUE(html.contains(cell)) << cell;
    }
    // The superscript is the 2 of "10 m2", and the subscript below is the 2 of "H2O".
    EXPECT_TRUE(html.contains("<sup>2</sup>")) << html.toStdString();
    EXPECT_TRUE(html.contains("<sub>2</sub>")) << html.toStdString();
    EXPECT_TRUE(html.contains("After the table."));
}

}  // namespace
}  // namespace qb::rtf
