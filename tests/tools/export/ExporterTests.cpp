// The export walk without a window, over a small diary file written into a temporary folder:
// the folders and names of the files, Skip and Overwrite, the numbered file of a document whose
// name would leave its folder, unreadable texts, the failures that end the walk, and a stop
// asked for after any row.

#include <gtest/gtest.h>

#include <QTextDocument>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cipher/QbClass.h"
#include "editors/EditorTestSupport.h"
#include "platform/rtf/Rtf.h"
#include "support/FileReader.h"
#include "tools/Exporter.h"
#include "tools/ToolFiles.h"
#include "tools/export/ExportTexts.h"

namespace {

using qbtest::readAll;
using qbtest::writeFile;

using qbtest::kDecemberFile;
using qbtest::kDecemberRtf;
using qbtest::kJanuaryFile;
using qbtest::kTripRtf;

// What one walk reported.
struct Report {
    // One element per rowsCounted call, so a second count from a single walk would show up as a
    // second element.
    std::vector<int> counted;
    // Each fileReached text in the order reached, such as "Exporting: Trip.rtf" or "Skipping:
    // Trip.rtf".
    QStringList statuses;
    QStringList numbered;  // "path | name | numbered file" of each numbered file
    // Grows by one on each rowDone call. The stop test expects it to equal the number of goOn
    // calls, so each row reports done before the walk asks whether to go on.
    int rowsDone = 0;
    // Every test expects at most one element here. It stays empty when the walk was stopped
    // through goOn.
    QStringList ends;  // "finished N", "writeFailed path" or "databaseFailed"
};

// Records what the walk reports; `onGoOn` answers whether to go on (always yes when none).
class RecordingObserver : public qb::exporting::ExportObserver {
  public:
    // numberedFolder is the folder the numbered names are relative to. numberedFileWritten checks
    // that the file already exists there when it is told.
    RecordingObserver(Report& report, QString numberedFolder)
        : report_(report), numberedFolder_(std::move(numberedFolder)) {}

    // Left empty, goOn answers yes, because an empty std::function tests false.
    std::function<bool()> onGoOn;

    void rowsCounted(int rows) override { report_.counted.push_back(rows); }
    void fileReached(const QString& status) override { report_.statuses << status; }
    void numberedFileWritten(const QString& path, const QString& name,
                             const QString& numbered) override {
        // The numbered name is joined onto root + "/OtherDocs/", so this holds only for numbered
        // files in that folder.
        EXPECT_TRUE(QFileInfo::exists(numberedFolder_ + numbered)) << "told once it is written";
        report_.numbered << path + " | " + name + " | " + numbered;
    }
    void rowDone() override { ++report_.rowsDone; }
    bool goOn() override { return !onGoOn || onGoOn(); }
    void writeFailed(const QString& path, const QString& reason) override {
        // A failure must come with a reason to show.
        EXPECT_FALSE(reason.isEmpty());
        report_.ends << "writeFailed " + path;
    }
    void databaseFailed(const QString& reason) override {
        EXPECT_FALSE(reason.isEmpty());
        report_.ends << QStringLiteral("databaseFailed");
    }
    // notWritten counts the rows that gave no file. For example, it is 4 for the four unreadable
    // rows in UnreadableTextsAreSkippedAndCounted.
    void finished(int notWritten) override {
        report_.ends << QStringLiteral("finished %1").arg(notWritten);
    }

  private:
    // Refers to the Report made in exportNow. That Report is declared before the observer, so it
    // outlives the observer.
    Report& report_;
    QString numberedFolder_;
};

// The fixture shares its name with the class under test, which is why exportNow spells out
// qb::exporting::Exporter.
class Exporter : public ::testing::Test {
  protected:
    // Three rows: an enciphered December entry, an empty January entry and a plain RTF document.
    // The entries, documents and skipExisting options keep their defaults, and the first test
    // shows that both kinds are walked by default.
    void SetUp() override {
        root = diary.folder + QStringLiteral("export");
        ASSERT_TRUE(QDir().mkpath(root));
        // Stored enciphered with the diary's own cipher, as a saved entry is.
        addEntry(QStringLiteral("20051231"), diary.cipher.EncryptString(kDecemberRtf));
        addEntry(QStringLiteral("20050105"), "");       // opened, never written
        addDocument(QStringLiteral("Trip"), kTripRtf);  // stored as plain RTF
        // The options hold pointers into the fixture, which outlives every export run in a test.
        options.connection = &diary.module->ADOConnection1;
        options.cipher = &diary.cipher;
        // The same QTextDocument is passed to ExportedRtf in the first test, so the expected bytes
        // are made the way the export makes them.
        options.shown = &shown;
        options.root = root;
    }

    void addEntry(const QString& key, const std::string& stored) {
        diary.addRow(diary.module->EntryTable, "sYYYYMMDD", key, stored);
    }
    void addDocument(const QString& name, const std::string& stored) {
        diary.addRow(diary.module->OtherDocTable, "Name", name, stored);
    }
    // root has no trailing slash, so one is put in here.
    QString file(const QString& relative) const { return root + u'/' + relative; }

    // Each call makes a fresh Report and observer. Reports never carry over between runs in a
    // loop, but the files on disk do.
    Report exportNow(const std::function<bool()>& onGoOn = {}) {
        Report report;
        RecordingObserver observer(report, root + "/OtherDocs/");
        observer.onGoOn = onGoOn;
        // run() does the whole walk before it returns, so the report is complete here.
        qb::exporting::Exporter(options, observer).run();
        return report;
    }

    TestDiary diary;
    QTextDocument shown;
    QString root;
    qb::exporting::ExportOptions options;
};

TEST_F(Exporter, WritesEveryEntryAndDocumentIntoItsFolderAndReportsEachFile) {
    const Report report = exportNow();

    // The January entry has no text but still gets a file.
    EXPECT_EQ(qbtest::filesBelow(root),
              (QStringList{"OtherDocs/Trip.rtf", kJanuaryFile, kDecemberFile}));
    // One count covers all three rows: two entries and one document.
    EXPECT_EQ(report.counted, std::vector<int>{3});
    // Entries come before documents, in day order. 20050105 comes first even though it was added
    // after 20051231.
    EXPECT_EQ(report.statuses, (QStringList{"Exporting: " + kJanuaryFile,
                                            "Exporting: " + kDecemberFile, "Exporting: Trip.rtf"}));
    EXPECT_EQ(report.rowsDone, 3);
    EXPECT_EQ(report.ends, QStringList{"finished 0"});
    EXPECT_TRUE(report.numbered.isEmpty());

    // The paragraphs are compared first and then the exact bytes. The bytes must be what
    // ExportedRtf makes from the same stored text.
    EXPECT_EQ(qb::rtf::paragraphs(readAll(file(kDecemberFile))), qb::rtf::paragraphs(kDecemberRtf));
    EXPECT_EQ(readAll(file(kDecemberFile)),
              ExportedRtf(diary.cipher.EncryptString(kDecemberRtf), shown, diary.cipher));
    EXPECT_EQ(qb::rtf::paragraphs(readAll(file("OtherDocs/Trip.rtf"))),
              qb::rtf::paragraphs(kTripRtf));
    EXPECT_EQ(qb::rtf::paragraphs(readAll(file(kJanuaryFile))).join(QString()), QString())
        << "an entry without text gives an empty page";
}

// rows is both the expected count and, below, the trace label, since it differs between the cases.
TEST_F(Exporter, OnlyTheKindsAskedForAreWalked) {
    struct Case {
        bool entries;
        bool documents;
        int rows;
        QStringList files;
    };
    const std::vector<Case> cases = {
        {true, false, 2, {kJanuaryFile, kDecemberFile}},
        {false, true, 1, {"OtherDocs/Trip.rtf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        // The folder is emptied between cases so that the files of one case don't show up in the
        // next.
        QDir(root).removeRecursively();
        QDir().mkpath(root);
        options.entries = c.entries;
        options.documents = c.documents;
        const Report report = exportNow();
        EXPECT_EQ(report.counted, std::vector<int>{c.rows});
        EXPECT_EQ(qbtest::filesBelow(root), c.files);
        EXPECT_EQ(report.ends, QStringList{"finished 0"});
    }
}

TEST_F(Exporter, APageSavedWhileItRunsIsWrittenAtOnceAndExportedAsSaved) {
    // After the first day the walk asks whether to go on: the later day is saved then. The save
    // is in the file when it returns, and the export writes the text as saved.
    const char saved[] =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Saved meanwhile\\par}";
    // The entry as read back from the database file by a separate reader after Post. It shows the
    // save reached the file while the walk was still running.
    std::string seenByAnotherReader;
    bool first = true;
    const Report report = exportNow([&] {
        // std::exchange gives true on the first call only, so the save happens once.
        if (std::exchange(first, false)) {
            qb::db::Table& entries = diary.module->EntryTable;
            // The Locate must succeed so that Edit and Post change the December row.
            EXPECT_TRUE(entries.Locate("sYYYYMMDD", "20051231"));
            entries.Edit();
            entries.FieldByName("Entry").SetAsString(diary.cipher.EncryptString(saved));
            entries.Post();
            seenByAnotherReader = qbtest::entryAsAnotherReaderSees(
                diary.module->ADOConnection1.DatabasePath(), "Entry", "sYYYYMMDD", "20051231");
        }
        return true;
    });
    EXPECT_EQ(diary.cipher.DecryptString(seenByAnotherReader), saved);
    EXPECT_EQ(report.ends, QStringList{"finished 0"});
    // January sorts first, so the December row is read after the first goOn and gets the text
    // saved there.
    EXPECT_EQ(qb::rtf::paragraphs(readAll(file(kDecemberFile))), QStringList({"Saved meanwhile"}));
}

TEST_F(Exporter, SkipKeepsExistingFilesAndOverwriteRewritesEveryFileWithoutAQuestion) {
    addDocument(QStringLiteral("a/b"), kTripRtf);  // record 1: its file is "1-OtherDoc.rtf"
    exportNow();
    // The list after the first run includes the numbered file 1-OtherDoc.rtf.
    const QStringList exported = qbtest::filesBelow(root);
    for (const QString& name : exported) {
        // Every file gets the same text, so a file rewritten by a later run is told by its
        // contents.
        writeFile(file(name), "edited by the user");
    }
    // The full path the name would have given, the document's name, and the numbered name relative
    // to OtherDocs.
    const QString numbered =
        root + "/OtherDocs/a/b.rtf | a/b | 1-OtherDoc.rtf";  // the numbered file's report

    struct Run {
        const char* name;
        bool skip;
        QStringList statuses;
        QStringList keptByTheUser;
    };
    const std::vector<Run> runs = {
        // The numbered file is written again in skip mode too: its name is not the row's own.
        {"skip",
         true,
         {"Skipping: " + kJanuaryFile, "Skipping: " + kDecemberFile, "Exporting: a/b.rtf",
          "Skipping: Trip.rtf"},
         {"OtherDocs/Trip.rtf", kJanuaryFile, kDecemberFile}},
        {"overwrite",
         false,
         {"Exporting: " + kJanuaryFile, "Exporting: " + kDecemberFile, "Exporting: a/b.rtf",
          "Exporting: Trip.rtf"},
         {}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        // The runs share the disk. The overwrite run starts from what the skip run left, including
        // the numbered file that the skip run already rewrote.
        options.skipExisting = run.skip;
        const Report report = exportNow();
        EXPECT_EQ(report.statuses, run.statuses);
        EXPECT_EQ(report.numbered, QStringList{numbered});
        EXPECT_EQ(report.ends, QStringList{"finished 0"});
        for (const QString& name : exported) {
            // A file still holding the user's text must be exactly one of those listed as kept, no
            // more and no fewer.
            EXPECT_EQ(readAll(file(name)) == "edited by the user", run.keptByTheUser.contains(name))
                << name.toStdString();
        }
        EXPECT_EQ(qbtest::filesBelow(root), exported) << "no temporary file is left";
    }
    // After the overwrite run, the December file holds the entry's text again.
    EXPECT_EQ(qb::rtf::paragraphs(readAll(file(kDecemberFile))), qb::rtf::paragraphs(kDecemberRtf));
}

TEST_F(Exporter, AnExportStoppedHalfWayLeavesNoTemporaryForTheNext) {
    exportNow();
    // What a killed export left: a temporary beside an exported file, and the user's own file.
    const QString folder = QFileInfo(file(kJanuaryFile)).path();
    // Named in the form ".<exported name>.<hex>.tmp" beside an exported file. ".notes.tmp" does
    // not have that form and must survive.
    const QString stale = folder + "/.01 - January 1, 2005.rtf.1234abcd.tmp";
    writeFile(stale, "half written");
    writeFile(folder + "/.notes.tmp", "the user's");
    writeFile(file("OtherDocs/.Trip.rtf.deadbeef.tmp"), "half written");
    // The second export clears the stale temporaries of the first form only.
    exportNow();
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_FALSE(QFileInfo::exists(file("OtherDocs/.Trip.rtf.deadbeef.tmp")));
    EXPECT_EQ(readAll(folder + "/.notes.tmp"), "the user's");
}

TEST_F(Exporter, DocumentNamesThatLeaveTheFolderTakeTheNumberedFile) {
    addDocument(QStringLiteral("../evil"), kTripRtf);
    addDocument(QStringLiteral("a/b"), kTripRtf);
    addDocument(QStringLiteral("x\ty"), kTripRtf);
    addDocument(QString(300, u'n'), kTripRtf);
    addDocument(QStringLiteral(".."), kTripRtf);  // "...rtf" would be a hidden file
    addDocument(QStringLiteral("."), kTripRtf);
    options.entries = false;
    // Only documents are walked, so the file list holds nothing but OtherDocs.
    const Report report = exportNow();

    // Sorted by name: ".", "..", "../evil", "a/b", "nnn...", "Trip", "x\ty".
    EXPECT_EQ(qbtest::filesBelow(root),
              (QStringList{"OtherDocs/1-OtherDoc.rtf", "OtherDocs/2-OtherDoc.rtf",
                           "OtherDocs/3-OtherDoc.rtf", "OtherDocs/4-OtherDoc.rtf",
                           "OtherDocs/5-OtherDoc.rtf", "OtherDocs/7-OtherDoc.rtf",
                           "OtherDocs/Trip.rtf"}));
    // The numbers follow each row's place in the sorted walk, not the order in which the rows were
    // added. Trip is row 6 and keeps its own name, so there is no 6-OtherDoc.rtf.
    const QString in = root + "/OtherDocs/";
    // A name of 300 characters, which also goes to a numbered file (5).
    const QString longName(300, u'n');
    // The reported path is the name plus ".rtf" under OtherDocs. For example, "." gives "..rtf"
    // and ".." gives "...rtf".
    EXPECT_EQ(report.numbered,
              (QStringList{in + "..rtf | . | 1-OtherDoc.rtf", in + "...rtf | .. | 2-OtherDoc.rtf",
                           in + "../evil.rtf | ../evil | 3-OtherDoc.rtf",
                           in + "a/b.rtf | a/b | 4-OtherDoc.rtf",
                           in + longName + ".rtf | " + longName + " | 5-OtherDoc.rtf",
                           in + "x\ty.rtf | x\ty | 7-OtherDoc.rtf"}));
    EXPECT_EQ(report.ends, QStringList{"finished 0"});
    // The numbered file holds the document's text.
    EXPECT_EQ(qb::rtf::paragraphs(readAll(file("OtherDocs/4-OtherDoc.rtf"))),
              qb::rtf::paragraphs(kTripRtf));
}

TEST_F(Exporter, ANumberedFileThatCannotBeWrittenEndsTheExportWithoutReportingIt) {
    addDocument(QStringLiteral("a/b"), kTripRtf);
    // A folder at the numbered file's path makes writing it fail.
    ASSERT_TRUE(QDir().mkpath(file("OtherDocs/1-OtherDoc.rtf")));  // a folder in the way
    options.entries = false;
    const Report report = exportNow();

    // The failure names the numbered path, not "a/b.rtf", and no "finished" follows.
    EXPECT_EQ(report.ends, QStringList{"writeFailed " + root + "/OtherDocs/1-OtherDoc.rtf"});
    // A file that was never written is never reported as numbered.
    EXPECT_TRUE(report.numbered.isEmpty());
    // "a/b" sorts before "Trip", so the walk ends before Trip.rtf. The folder in the way is not a
    // file, so it is not listed.
    EXPECT_TRUE(qbtest::filesBelow(root).isEmpty());
}

TEST_F(Exporter, UnreadableTextsAreSkippedAndCounted) {
    addEntry(QStringLiteral("20050230"), "");                  // a key that is no date
    addEntry(QStringLiteral("../../20050101"), "");            // nor this one
    addEntry(QStringLiteral("20050301"), "not cipher text!");  // cannot be deciphered
    // A cipher with another key, standing for another diary.
    TQbBlowfish other;
    other.GenerateKey("another key");
    addDocument(QStringLiteral("Foreign"), other.EncryptString(kTripRtf));  // another diary's
    const Report report = exportNow();

    EXPECT_EQ(qbtest::filesBelow(root),
              (QStringList{"OtherDocs/Trip.rtf", kJanuaryFile, kDecemberFile}));
    // Seven rows in all: the three from SetUp and the four added here. Each one is reported done,
    // written or not.
    EXPECT_EQ(report.rowsDone, 7);
    // 4 is the number of rows added here, none of which gave a file.
    EXPECT_EQ(report.ends, QStringList{"finished 4"});
    // The path-like key wrote nothing outside the export folder.
    EXPECT_FALSE(QFileInfo::exists(diary.folder + "20050101"));
}

TEST_F(Exporter, APlainTextIsWrittenAsTheRtfOfWhatItsPageShows) {
    // Text with no RTF header, a CRLF, braces and a trailing backslash.
    addDocument(QStringLiteral("Notes"),
                diary.cipher.EncryptString("plain words, no RTF\r\n{second} line\\"));
    options.entries = false;
    const Report report = exportNow();

    EXPECT_EQ(report.ends, QStringList{"finished 0"});
    const QByteArray written = readAll(file("OtherDocs/Notes.rtf"));
    EXPECT_TRUE(written.startsWith("{\\rtf1")) << written.toStdString();
    // CRLF splits the paragraphs, and the braces and backslash come back as plain text.
    EXPECT_EQ(qb::rtf::paragraphs(written),
              (QStringList{"plain words, no RTF", "{second} line\\"}));
}

TEST_F(Exporter, FailuresEndTheExportWithoutFinishing) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString end;
    };
    const std::vector<Case> cases = {
        {"a folder that cannot be made",
         [this] { writeFile(file("Year 2005"), "a file in the way"); },
         "writeFailed " + file(kJanuaryFile)},
        {"a database error",
         [this] { diary.module->ADOConnection1.Execute("DROP TABLE OtherDocs"); },
         "databaseFailed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The arranged fault is made before its own export. The second case runs last, so the
        // dropped table affects nothing else.
        c.arrange();
        // The January file is the first to be written, so a folder that cannot be made fails on
        // it.
        EXPECT_EQ(exportNow().ends, QStringList{c.end});
        // The file in the way is removed after each case so that the database case fails only on
        // its table. In the second pass there is no such file to remove.
        QFile::remove(file("Year 2005"));
    }
}

TEST_F(Exporter, AStopAfterAnyRowEndsTheWalkWithNoEnd) {
    for (int stopAfter = 1; stopAfter <= 3; ++stopAfter) {
        SCOPED_TRACE(stopAfter);
        int asked = 0;
        // goOn answers no on the stopAfter-th call. For stopAfter 2, the first call gives 1 < 2
        // (yes) and the second gives 2 < 2 (no).
        const Report report = exportNow([&] { return ++asked < stopAfter; });
        EXPECT_EQ(report.rowsDone, stopAfter);
        EXPECT_EQ(report.statuses.size(), stopAfter);
        // A stop ends the walk with no finished or failure report.
        EXPECT_TRUE(report.ends.isEmpty());
    }
}

}  // namespace
