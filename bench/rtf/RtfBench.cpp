// Reading, writing and extracting paragraphs of a 5 KB and a 1 MB entry, next to Qt's own
// rich-text import (QTextDocument::setHtml of the same text as HTML) in the same run.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include "support/Offscreen.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/rtf/Rtf.h"
#include "support/Quick.h"

namespace {

// One paragraph of a diary entry as the formatting actions make it.
void addParagraph(QTextCursor& c, int n) {
    // The four character formats are built anew on each call: bold, red and big each start as a
    // copy of plain and change one or two of its properties.
    QTextCharFormat plain;
    plain.setFontFamilies(QStringList{QStringLiteral("Arial")});
    plain.setFontPointSize(10);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat red = plain;
    red.setForeground(QColor(255, 0, 0));
    QTextCharFormat big = plain;
    big.setFontFamilies(QStringList{QStringLiteral("Times New Roman")});
    big.setFontPointSize(14);
    QTextBlockFormat block;
    // Paragraph n is centred when n is a multiple of 7 and indented when it is a multiple of 5, so
    // paragraph 0 gets both, as do 35, 70 and so on.
    block.setAlignment(n % 7 == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
    block.setTextIndent(n % 5 == 0 ? 240 / qb::rtf::kTwipsPerPixel : 0);
    // The first paragraph takes the empty block a new document already holds, and each later one
    // inserts a fresh block, so no empty paragraph is left at the start.
    if (n > 0) {
        c.insertBlock(block, plain);
    } else {
        c.setBlockFormat(block);
    }
    // One paragraph in eleven (3, 14, 25, ...) is turned into a disc list item.
    if (n % 11 == 3) {
        QTextListFormat list;
        list.setStyle(QTextListFormat::ListDisc);
        c.createList(list);
    }
    c.insertText(QStringLiteral("Today we walked along the river to the old mill, "), plain);
    c.insertText(QStringLiteral("which was closed"), bold);
    c.insertText(QStringLiteral(" again; the water was high after the rain. "), plain);
    // Cyrillic, guillemets and accented letters put characters outside ASCII into every paragraph,
    // in a coloured run.
    c.insertText(QString::fromUtf16(u"Встреча в кафе «Лето», café crème. "), red);
    c.insertText(QStringLiteral("Notes:\tbring the map"), big);
}

void buildEntry(QTextDocument& doc, qsizetype targetBytes) {
    QTextCursor c(&doc);
    int n = 0;
    // Grow in steps, measuring the written size now and then rather than after every line.
    for (qsizetype size = 0; size < targetBytes;) {
        // A step is a 600th of what is still missing, and at least one paragraph. For 1 MB the
        // first step adds 1,747 paragraphs before the first measurement, for 5 KB it adds 8, and
        // near the target it falls to one at a time. Each measurement writes the whole document.
        const int step = std::max(1, int((targetBytes - size) / 600));
        for (int i = 0; i < step; ++i) {
            addParagraph(c, n++);
        }
        size = qb::rtf::write(doc).size();
    }
}

double bestMs(int runs, const std::function<void()>& work) {
    // Keeps the fastest run, and the first run's time replaces the huge starting value.
    double best = 1e300;
    for (int i = 0; i < bench::runsOf(runs); ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

void measure(const char* label, qsizetype targetBytes, int runs) {
    QTextDocument source;
    buildEntry(source, targetBytes);
    const QByteArray rtf = qb::rtf::write(source);
    const QString html = source.toHtml();

    QTextDocument doc;
    // Each read refills the same document. The write is then timed on what was read back, not on
    // the source, and the paragraph count printed below is the read-back one as well.
    const double read = bestMs(runs, [&] { qb::rtf::read(rtf, doc); });
    const double write = bestMs(runs, [&] { (void)qb::rtf::write(doc); });
    const double paragraphs = bestMs(runs, [&] { (void)qb::rtf::paragraphs(rtf); });
    QTextDocument htmlDoc;
    const double setHtml = bestMs(runs, [&] { htmlDoc.setHtml(html); });

    std::printf("%s entry: %lld bytes RTF, %lld characters HTML, %d paragraphs\n", label,
                static_cast<long long>(rtf.size()), static_cast<long long>(html.size()),
                doc.blockCount());
    auto line = [setHtml](const char* what, double ms) {
        std::printf("  %-22s %10.3f ms   %6.2f x setHtml\n", what, ms, ms / setHtml);
    };
    line("RTF read", read);
    line("RTF write", write);
    line("RTF paragraphs", paragraphs);
    line("setHtml (reference)", setHtml);
}

}  // namespace

int main(int argc, char** argv) {
    bench::UseOffscreenUnlessSet();
    QGuiApplication app(argc, argv);
    std::printf("best of several runs each\n");
    measure("5 KB", 5 * 1024, 50);
    measure("1 MB", 1024 * 1024, 5);
    return 0;
}
