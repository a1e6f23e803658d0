// page_bench [runs]: opening and saving a document page of 1 MB of RTF, next to what they cannot
// do without in the same run: one RTF read of the text (open) and one RTF write of the page
// plus the commit of its row (save). Runs are interleaved; the figures are medians.

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextDocument>
#include "support/Offscreen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "EmptyDiary.h"
#include "cipher/QbClass.h"
#include "editors/DocumentEditorUnit.h"
#include "platform/richedit/RichEdit.h"
#include "platform/rtf/Rtf.h"
#include "program/ProgramState.h"
#include "program/StaticUnit.h"
#include "store/DatabaseUnit.h"
#include "support/Quick.h"
#include "support/ScriptedDialogs.h"
#include "support/TenYearDiary.h"

namespace {

// The target size of the generated RTF page.
constexpr std::size_t kPageSize = 1024 * 1024;
const QString kName = QStringLiteral("Novel");

// Wall-clock milliseconds of one call of `work`.
double msOf(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Takes the times by value and sorts the copy; with an even count it takes the upper middle value,
// so four times give the one at index 2.
double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void report(const char* what, const std::vector<double>& times) {
    // Prints the median beside the fastest and slowest run to show the spread.
    const auto [low, high] = std::minmax_element(times.begin(), times.end());
    std::printf("%-36s %3zu runs  median %8.2f ms  min %8.2f ms  max %8.2f ms\n", what,
                times.size(), median(times), *low, *high);
}

}  // namespace

int main(int argc, char** argv) {
    bench::UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    // A given run count is at least 1, so a zero or non-numeric argument still makes one run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : bench::runsOf(9);

    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "cannot make a scratch folder\n");
        return 1;
    }
    const QString folder = scratch.path() + QLatin1Char('/');
    AppFolder = folder;
    CreateEmptyDiary((folder + QString::fromLatin1(DatabaseFileName)).toStdString());
    TQbBlowfish cipher;
    // The cipher is keyed and made the global EntryCipher before any entry text is encoded below.
    cipher.GenerateKey(DiaryKeyText());
    EntryCipher = &cipher;
    TDataModule1 module(folder, cipher);
    module.OpenDatabase();
    DataModule1 = &module;
    qb::ScriptedDialogs boxes;  // a Save Error box would be answered, and seen below

    const std::string text = bench::RtfOfSize(kPageSize, 7);
    qb::db::Table& documents = module.OtherDocTable;
    // The single document row is stored once under kName, so each run's Locate finds it.
    documents.Insert();
    documents.FieldByName("Name").SetAsQString(kName);
    documents.FieldByName("Entry").SetAsString(EncodeEntryText(text));
    documents.Post();
    std::printf("page: %zu bytes of RTF, platform %s\n", text.size(),
                qgetenv("QT_QPA_PLATFORM").constData());

    std::vector<double> open, read, save, writeAndCommit;
    for (int i = 0; i < runs; ++i) {
        // A fresh frame each run, so the open time includes building the editor; the previous
        // run's frame is destroyed when its pointer leaves scope.
        std::unique_ptr<TDocumentEditorFrame> frame;
        open.push_back(msOf([&] {
            frame = std::make_unique<TDocumentEditorFrame>();
            frame->LoadDocument(kName, text);
        }));
        // The floor for opening: one RTF read into a bare document with undo off.
        read.push_back(msOf([&] {
            QTextDocument document;
            document.setUndoRedoEnabled(false);
            qb::rtf::read(QByteArray::fromStdString(text), document);
        }));

        // Marked modified so the save has work to do; the check after the timings requires the
        // flag to be cleared again.
        frame->SetIsModified(true);
        save.push_back(msOf([&] { frame->SaveDocumentWithStatus(); }));
        // The floor for saving, done by hand: the frame's document written as RTF, the row
        // located, its Entry field re-encoded and posted.
        writeAndCommit.push_back(msOf([&] {
            const QByteArray rtf = qb::rtf::write(*frame->RichEdit->document());
            documents.Locate("Name", kName.toStdString());
            documents.Edit();
            documents.FieldByName("Entry").SetAsString(EncodeEntryText(rtf.toStdString()));
            documents.Post();
        }));
        // A page still marked modified or any box shown, such as a Save Error, means the save did
        // not go through.
        if (frame->IsModified() || !boxes.shown.empty()) {
            std::fprintf(stderr, "the page was not saved\n");
            return 1;
        }
    }
    report("open (frame made, text loaded)", open);
    report("one RTF read of the text", read);
    report("save (with the status notice)", save);
    report("one RTF write + the row's commit", writeAndCommit);
    // The ratios divide medians, each against the floor it cannot do without.
    std::printf("open / rtf read  %.2fx\n", median(open) / median(read));
    std::printf("save / (rtf write + commit)  %.2fx\n", median(save) / median(writeAndCommit));
    return 0;
}
