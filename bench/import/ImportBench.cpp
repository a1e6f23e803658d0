// import_bench [files] [megabytes] [folder]: the picture import of a camera folder (by default
// 500 files of 3 MB over 50 days) into an empty diary, against `cp -r` of the same folder in the
// same run.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>
#include "support/Offscreen.h"

#include <cstdio>
#include <random>

#include "EmptyDiary.h"
#include "cipher/QbClass.h"
#include "platform/ui/FolderTree.h"
#include "program/ProgramState.h"
#include "store/DatabaseUnit.h"
#include "support/Quick.h"
#include "support/ScriptedDialogs.h"
#include "tools/ImportPicturesUnit.h"

// Builds a scratch diary and a camera folder of random files, then times the picture import of the
// whole folder against `cp -r` of it followed by a sync.
int main(int argc, char** argv) {
    bench::UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    // The file count comes from the first argument, else 5 when quick and 500 otherwise; a
    // non-numeric argument reads as 0 and is rejected below.
    const int count = argc > 1 ? std::atoi(argv[1]) : bench::quick() ? 5 : 500;
    const int megabytes = argc > 2 ? std::atoi(argv[2]) : 3;
    // The XXXXXX is filled in to make a unique folder under the third argument or the temp path,
    // and QTemporaryDir removes it when `scratch` goes out of scope.
    QTemporaryDir scratch(argc > 3 ? QString(argv[3]) + "/import_bench-XXXXXX"
                                   : QDir::tempPath() + "/import_bench-XXXXXX");
    if (!scratch.isValid() || count < 1 || megabytes < 1) {
        std::fprintf(stderr, "usage: import_bench [files] [megabytes] [folder]\n");
        return 1;
    }
    const QString folder = scratch.path() + "/";
    CreateEmptyDiary((folder + DatabaseFileName).toStdString());
    TQbBlowfish cipher;
    TDataModule1 module(folder, cipher);
    module.OpenDatabase();
    DataModule1 = &module;
    AppFolder = folder;

    const QString camera = folder + "camera";
    QDir().mkpath(camera);
    // One block of pseudo-random bytes, written into every file; the fixed seed gives the same
    // content on every run, and each 32-bit draw keeps only its low byte.
    QByteArray bytes(megabytes * 1024 * 1024, '\0');
    std::mt19937 random(5);
    for (char& b : bytes) {
        b = static_cast<char>(random());
    }
    for (int i = 0; i < count; ++i) {
        // The number is zero-padded to five digits: file 7 becomes IMG_00007.JPG.
        QFile file(camera + QString("/IMG_%1.JPG").arg(i, 5, 10, QChar('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            return 1;
        }
        // The bytes are flushed first so that no later buffered write changes the modification
        // time set next.
        file.flush();
        // The modification dates cycle through 50 days: file 123 gets 2006-01-01 plus 23 days, 24
        // January 2006.
        file.setFileTime(QDateTime(QDate(2006, 1, 1).addDays(i % 50), QTime(12, 0)),
                         QFileDevice::FileModificationTime);
    }
    // Flushes the written files to disk so their write-back does not fall inside the timed import.
    QProcess::execute("sync", {});

    qb::ScriptedDialogs boxes;  // answers "Import Finished"
    TImportPicturesForm form;
    // The tree selection and the change handler fill the list with the folder's files, and all of
    // them are selected for import.
    form.ShellTreeView->selectPath(camera);
    form.ShellTreeViewChange();
    form.ListView->selectAll();
    QElapsedTimer timer;
    timer.start();
    form.Button1Click();
    const double importMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    // Exactly one box must have been shown, and its text must not report a file that could not be
    // imported.
    if (boxes.shown.size() != 1 || boxes.shown[0].text.contains("could not")) {
        std::fprintf(stderr, "the import did not finish cleanly\n");
        return 1;
    }
    // Syncs again so that the import's leftover writes are not counted against the copy.
    QProcess::execute("sync", {});
    timer.start();
    if (QProcess::execute("cp", {"-r", camera, folder + "copy"}) != 0) {
        return 1;
    }
    // The sync is inside the timed span so the copy pays for its disk writes as the import does.
    QProcess::execute("sync", {});  // cp -r leaves its data to the page cache; the import syncs
    const double copyMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;

    // Megabytes moved; dividing by milliseconds and multiplying by 1000 gives MB/s: 1500 MB in
    // 3000 ms is 500 MB/s.
    const double total = double(count) * megabytes;
    // At most 50 days, since the dates repeat every 50 files.
    std::printf("import of %d files of %d MB into %d days (%d rows)\n", count, megabytes,
                std::min(count, 50), module.EntryTable.RecordCount());
    std::printf("import                %9.1f ms  %7.1f MB/s\n", importMs, total / importMs * 1000);
    std::printf("cp -r, then sync      %9.1f ms  %7.1f MB/s\n", copyMs, total / copyMs * 1000);
    // Both moved the same bytes, so the copy's time over the import's equals the import's
    // throughput over the copy's.
    std::printf("import throughput / cp -r throughput  %.2fx\n", copyMs / importMs);
    return 0;
}
