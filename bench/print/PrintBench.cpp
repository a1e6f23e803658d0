// print_bench: File > Print of the largest page the editor holds, one paragraph of 2,000,000
// characters of diary words, to a PDF file through the real "Report Status" window: the time to
// the window, the longest stretch in which Cancel could not get in, and the whole run. The last
// line compares the print with Qt's own printing of the same document to a PDF file of the same
// page size (QTextDocument::print), interleaved, on a page of 200,000 characters: Qt's print lays
// a paragraph out again for every sheet it draws, so on the whole page one run of it takes more
// than half an hour.
//
// Runs on the platform of QT_QPA_PLATFORM (offscreen when unset).

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "app/PrintUnit.h"
#include "platform/richedit/RichEdit.h"
#include "platform/ui/QtDialogs.h"
#include "support/Interleaved.h"
#include "support/Offscreen.h"

namespace {

// The largest page the editor holds; when quick, a tenth of it.
int pageCharacters() {
    return bench::quick() ? 200000 : 2000000;
}

// The page that ours and Qt's print both, a tenth of the whole; when quick, a tenth of that.
int comparedCharacters() {
    return pageCharacters() / 10;
}

// One paragraph of words as a user writes them, some bold, some in a second colour.
std::string onePageOfWords(int length) {
    std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}}{\\colortbl;\\red128\\green0\\blue0;}"
        "\\f0\\fs20 ";
    const char* words[] = {"diary ", "walked ", "along ", "the ", "river ", "today, ",
                           "and ",   "rain ",   "fell ",  "on ",  "mill. "};
    std::mt19937 random(5);
    int characters = 0;
    while (characters < length) {
        const std::string word = words[random() % 11];
        const int n = std::min<int>(int(word.size()), length - characters);
        const unsigned style = random() % 40;
        if (style == 0) {
            rtf += "{\\b " + word.substr(0, n) + "}";
        } else if (style == 1) {
            rtf += "{\\cf1 " + word.substr(0, n) + "}";
        } else {
            rtf += word.substr(0, n);
        }
        characters += n;
    }
    return rtf + "\\par}";
}

// The real status window, timed: when it was first up, and the longest stretch of work between
// two chances for the user's Cancel to get in (the window's own time, in which it takes the
// user's clicks, not counted).
class TimedDialogs : public qb::QtDialogs {
  public:
    std::unique_ptr<qb::ReportStatus> reportStatus() override {
        return std::make_unique<Timed>(*this, qb::QtDialogs::reportStatus());
    }
    double firstMs = -1;
    double longestWaitMs = 0;
    QElapsedTimer run;

  private:
    class Timed : public qb::ReportStatus {
      public:
        Timed(TimedDialogs& owner, std::unique_ptr<qb::ReportStatus> window)
            : owner_(owner), window_(std::move(window)) {
            owner_.firstMs = -1;
            work_.start();
        }
        bool show(const QString& text) override {
            return timed([&] { return window_->show(text); });
        }
        bool poll() override {
            return timed([&] { return window_->poll(); });
        }

      private:
        template <typename Call>
        bool timed(const Call& call) {
            owner_.longestWaitMs = std::max(owner_.longestWaitMs, work_.nsecsElapsed() / 1e6);
            const bool going = call();
            if (owner_.firstMs < 0) {
                owner_.firstMs = owner_.run.nsecsElapsed() / 1e6;
            }
            work_.restart();
            return going;
        }
        TimedDialogs& owner_;
        std::unique_ptr<qb::ReportStatus> window_;
        QElapsedTimer work_;  // since the window last took events
    };
};

}  // namespace

int main(int argc, char** argv) {
    bench::UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TimedDialogs dialogs;
    qb::setDialogs(&dialogs);

    qb::TRichEdit edit;
    edit.resize(800, 600);
    edit.show();
    QTemporaryDir dir;

    int sheets = 0;
    double worstFirst = 0;
    double worstWait = 0;
    const auto pdfPrinter = [&dir](QPrinter& printer, const char* name) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(name));
        printer.setPageSize(QPageSize(QPageSize::Letter));
    };
    const auto print = [&] {
        QPrinter printer(QPrinter::HighResolution);
        pdfPrinter(printer, "page.pdf");
        dialogs.longestWaitMs = 0;
        dialogs.run.start();
        sheets = qb::RvSystem1Print(printer, *edit.document(), "March  5, 2025 - Wednesday");
        worstFirst = std::max(worstFirst, dialogs.firstMs);
        worstWait = std::max(worstWait, dialogs.longestWaitMs);
    };
    // Like for like: the same document printed by Qt's own text document to a PDF file of the
    // same page size, in one go.
    const auto qtPrint = [&] {
        QPrinter printer(QPrinter::HighResolution);
        pdfPrinter(printer, "qt.pdf");
        edit.document()->print(&printer);
    };
    const auto pdfSize = [&dir](const char* name) { return QFileInfo(dir.filePath(name)).size(); };

    // The compared page first, ours and Qt's in turn.
    edit.LoadRtf(QByteArray::fromStdString(onePageOfWords(comparedCharacters())));
    const std::vector<std::vector<double>> compared = bench::interleavedRuns(5, {print, qtPrint});
    const int comparedSheets = sheets;
    const qint64 comparedOurs = pdfSize("page.pdf");
    const qint64 comparedQts = pdfSize("qt.pdf");

    // Then the whole page, ours alone.
    worstFirst = 0;
    worstWait = 0;
    edit.LoadRtf(QByteArray::fromStdString(onePageOfWords(pageCharacters())));
    const QByteArray saved = edit.SaveRtf();
    const double printing = bench::medianOf(bench::interleavedRuns(5, {print})[0]);
    if (sheets < 2 || comparedSheets < 2 || pdfSize("page.pdf") <= 0 || comparedOurs <= 0 ||
        comparedQts <= 0) {
        std::fprintf(stderr, "a print did not make its PDF file\n");
        return 1;
    }
    const auto thousands = [](int n) {
        return QLocale(QLocale::English).toString(n).toStdString();
    };
    std::printf("platform %s; page of %d characters, one paragraph, %lld bytes of RTF\n",
                qgetenv("QT_QPA_PLATFORM").constData(), edit.GetTextLen(),
                static_cast<long long>(saved.size()));
    std::printf(
        "sheets %d; status window up after %.1f ms at most; print %.1f ms (median); Cancel "
        "waited %.1f ms at most\n",
        sheets, worstFirst, printing, worstWait);
    const double ours = bench::medianOf(compared[0]);
    const double qts = bench::medianOf(compared[1]);
    std::printf(
        "page of %s characters, %d sheets: ours %.1f ms, Qt's QTextDocument::print to PDF %.1f "
        "ms (medians); PDF files: ours %lld bytes, Qt's %lld bytes\n",
        thousands(comparedCharacters()).c_str(), comparedSheets, ours, qts,
        static_cast<long long>(comparedOurs), static_cast<long long>(comparedQts));
    bench::printGoal("print " + thousands(comparedCharacters()) + "-character page",
                     "QTextDocument::print of it to PDF", ours / qts);
    qb::setDialogs(nullptr);
    return 0;
}
