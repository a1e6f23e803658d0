// The picture import without a window, over a small diary file and real files: where the copies
// go, the day rows and month marks they make, the question before a replace, the files that could
// not be copied, and a stop asked for after a picture.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "editors/EditorTestSupport.h"
#include "platform/files/Files.h"
#include "store/DayRows.h"
#include "support/RawNamedFiles.h"
#include "tools/PictureImporter.h"
#include "tools/ToolFiles.h"

namespace {

using qb::ImportPicture;
using qb::PictureTarget;
using qbtest::readAll;
using qbtest::writeFile;

// The file times given to the camera files. Each picture's listed date in kCamera matches its
// file's date.
const QDateTime kMarch7 = QDateTime(QDate(2006, 3, 7), QTime(14, 30));
const QDateTime kDecember20 = QDateTime(QDate(2005, 12, 20), QTime(9, 0));
const QDateTime kJanuary2 = QDateTime(QDate(2006, 1, 2), QTime(9, 0));

// The camera folder's pictures as the list shows them.
const std::vector<ImportPicture> kCamera = {
    {"Beach.JPG", "03/07/2006"}, {"PHOTO.jpg", "12/20/2005"}, {"x.Bmp", "01/02/2006"}};

// Records what the import asks and tells, in order; answers the targets in turn (the last one
// stands for the rest), the replace questions from a queue (No when empty), and asks the import
// to stop from the stopAt-th question whether to go on (0: never).
class RecordingObserver : public qb::PictureImportObserver {
  public:
    // Starts with one default PictureTarget, which places each picture by its listed date.
    std::vector<PictureTarget> targets{PictureTarget{}};
    std::deque<bool> replaceAnswers;
    // Counted from 1; 0 never stops.
    int stopAt = 0;
    // The whole conversation in order. It carries over between imports until cleared.
    QStringList log;

    PictureTarget pictureTarget() override {
        log << "target";
        // The front is returned, and it is removed only while others remain, so the last target
        // repeats.
        const PictureTarget target = targets.front();
        if (targets.size() > 1) {
            targets.erase(targets.begin());
        }
        return target;
    }
    void pictureStarted(const QString& name) override { log << "start " + name; }
    void pictureDone() override { log << "done"; }
    bool replaceExisting(const QString& name) override {
        log << "replace? " + name;
        // An empty queue answers No.
        const bool answer = !replaceAnswers.empty() && replaceAnswers.front();
        if (!replaceAnswers.empty()) {
            replaceAnswers.pop_front();
        }
        return answer;
    }
    void dayRowMade(const QString& key) override { log << "row " + key; }
    bool goOn() override {
        log << "goOn";
        ++asked_;
        // With stopAt 2, the first call answers yes and the second answers no.
        return stopAt == 0 || asked_ < stopAt;
    }

  private:
    int asked_ = 0;
};

class PictureImporterTest : public ::testing::Test {
  protected:
    // The files are written in an order that differs from kCamera's, each with its own
    // modification time.
    void SetUp() override {
        camera = diary.folder + "camera";
        writeFile(camera + "/Beach.JPG", "beach bytes", kMarch7);
        writeFile(camera + "/x.Bmp", "bitmap bytes", kJanuary2);
        writeFile(camera + "/PHOTO.jpg", "photo bytes", kDecember20);
    }

    // The store is the diary's module and the picture folder ends with a slash, so day paths are
    // appended directly.
    qb::PictureImportOptions options(const QString& folder,
                                     std::vector<ImportPicture> chosen = kCamera) {
        qb::PictureImportOptions o;
        o.store = diary.module.get();
        o.pictureFolder = diary.folder + "Pictures/";
        o.folder = folder;
        o.pictures = std::move(chosen);
        return o;
    }
    // The observer is shared by every import in a test, so its log and targets carry over unless
    // reset.
    qb::PictureImporter::Outcome import(qb::PictureImportOptions o) {
        return qb::PictureImporter(std::move(o), observer).importPictures();
    }

    QString pictures(const QString& relative) const {
        return diary.folder + "Pictures/" + relative;
    }
    bool hasEntry(const QString& key) { return qb::LocateDayEntry(diary.module->EntryTable, key); }
    // Gives an empty string both when there is no month row and when the row has no days.
    QString monthDays(const QString& monthKey) {
        qb::db::Table& months = diary.module->MonthLookupTable;
        return months.Locate("YearMonth", monthKey.toStdString())
                   ? months.FieldByName("Days").AsQString()
                   : QString();
    }
    // The files the import made, below the program folder.
    QStringList copies() const {
        // The camera sources and the database file are left out, so only what the import made
        // remains.
        QStringList files = qbtest::filesBelow(diary.folder);
        files.removeIf(
            [](const QString& f) { return f.startsWith("camera/") || f.endsWith(".mdb"); });
        return files;
    }

    TestDiary diary;
    QString camera;
    RecordingObserver observer;
};

TEST_F(PictureImporterTest, FileDatesSortIntoDaysWithRowsAndMonthMarks) {
    // A row already exists for 2 January, so that day gets no new row and no month mark.
    diary.addRow(diary.module->EntryTable, "sYYYYMMDD", "20060102");  // this day has its row
    const qb::PictureImporter::Outcome outcome = import(options(camera));
    EXPECT_EQ(outcome.failed, 0);
    EXPECT_FALSE(outcome.stopped);

    EXPECT_EQ(readAll(pictures("2006/03/07/Beach.JPG")), "beach bytes");
    EXPECT_EQ(readAll(pictures("2005/12/20/PHOTO.jpg")), "photo bytes");
    EXPECT_EQ(readAll(pictures("2006/01/02/x.Bmp")), "bitmap bytes");
    // The copy keeps the source's modification time.
    EXPECT_EQ(QFileInfo(pictures("2006/03/07/Beach.JPG")).lastModified(), kMarch7);
    EXPECT_TRUE(hasEntry("20060307"));
    EXPECT_TRUE(hasEntry("20051220"));
    // A day is marked as its two digits between semicolons.
    EXPECT_EQ(monthDays("200603"), ";07;");
    EXPECT_EQ(monthDays("200512"), ";20;");
    EXPECT_EQ(monthDays("200601"), "") << "an existing row gets no new mark";
    // Three rows: the one made beforehand plus the two the import made.
    EXPECT_EQ(diary.module->EntryTable.RecordCount(), 3);
    // The target is asked for each picture; a new day row is told before the picture's copy.
    EXPECT_EQ(observer.log, (QStringList{"target", "row 20060307", "start Beach.JPG", "done",
                                         "goOn", "target", "row 20051220", "start PHOTO.jpg",
                                         "done", "goOn", "target", "start x.Bmp", "done", "goOn"}));
}

struct TargetCase {
    const char* name;
    // Answered for every picture, since the observer's target list holds just this one.
    PictureTarget target;
    bool readOnly;
    bool withStore;
    QStringList expectedFiles;  // below the program folder
    bool dayRowMade;
    int failed;
};

// Lets gtest print the case by its name in failure messages.
void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.name;
}

class ImportTargets : public PictureImporterTest,
                      public ::testing::WithParamInterface<TargetCase> {};

TEST_P(ImportTargets, CopiesGoWhereTheTargetSays) {
    const TargetCase& c = GetParam();
    observer.targets = {c.target};
    // A OneDay target puts both pictures on 5 March 2005, whatever their listed dates.
    qb::PictureImportOptions o = options(camera, {kCamera[0], kCamera[2]});  // Beach.JPG, x.Bmp
    o.readOnly = c.readOnly;
    // Without a store, the copies are still made but no day row can be.
    o.store = c.withStore ? diary.module.get() : nullptr;
    EXPECT_EQ(import(std::move(o)).failed, c.failed);
    EXPECT_EQ(copies(), c.expectedFiles);
    // A day row and month mark appear only for OneDay with a store and a database that is not
    // read-only.
    EXPECT_EQ(hasEntry("20050305"), c.dayRowMade);
    EXPECT_EQ(monthDays("200503"), c.dayRowMade ? ";05;" : "");
    // Even the two refused copies of the escaping name count as done.
    EXPECT_EQ(observer.log.count("done"), 2) << "every picture is done, copied or not";
}

// The third field, the document name, is empty for a OneDay target.
const PictureTarget kMarch5{PictureTarget::Kind::OneDay, QDate(2005, 3, 5), {}};
const QStringList kMarch5Files{"Pictures/2005/03/05/Beach.JPG", "Pictures/2005/03/05/x.Bmp"};

INSTANTIATE_TEST_SUITE_P(
    Targets, ImportTargets,
    ::testing::Values(
        TargetCase{"OneDay", kMarch5, false, true, kMarch5Files, true, 0},
        TargetCase{"OneDayReadOnlyDatabase", kMarch5, true, true, kMarch5Files, false, 0},
        TargetCase{"OneDayWithoutStore", kMarch5, false, false, kMarch5Files, false, 0},
        TargetCase{"TypedNameThatIsNoDocument",
                   {PictureTarget::Kind::Document, {}, "Holiday"},
                   false,
                   true,
                   {"Pictures/OtherDocs/Holiday/Beach.JPG", "Pictures/OtherDocs/Holiday/x.Bmp"},
                   false,
                   0},
        TargetCase{"NameThatLeavesThePictureFolder",
                   {PictureTarget::Kind::Document, {}, "../../../escaped"},
                   false,
                   true,
                   {},
                   false,
                   2}),
    [](const ::testing::TestParamInfo<TargetCase>& test) { return std::string(test.param.name); });

TEST_F(PictureImporterTest, AnotherFileOfTheNameIsReplacedOnlyAfterYes) {
    import(options(camera, {kCamera[0]}));
    const QString copy = pictures("2006/03/07/Beach.JPG");
    writeFile(copy, "edited in the diary");

    observer.log.clear();
    // Answering No: the log below has no "done" for the picture.
    observer.replaceAnswers = {false};
    EXPECT_EQ(import(options(camera, {kCamera[0]})).failed, 0);
    EXPECT_EQ(observer.log,
              (QStringList{"target", "start Beach.JPG", "replace? Beach.JPG", "goOn"}))
        << "No passes over the file without a step";
    EXPECT_EQ(readAll(copy), "edited in the diary");

    observer.log.clear();
    // Answering Yes: the copy is replaced and reported done.
    observer.replaceAnswers = {true};
    EXPECT_EQ(import(options(camera, {kCamera[0]})).failed, 0);
    EXPECT_EQ(observer.log,
              (QStringList{"target", "start Beach.JPG", "replace? Beach.JPG", "done", "goOn"}));
    EXPECT_EQ(readAll(copy), "beach bytes");
    // The replace leaves only the copy in the day folder.
    EXPECT_EQ(qbtest::filesBelow(QFileInfo(copy).path()), QStringList{"Beach.JPG"})
        << "no temporary file is left";
}

TEST_F(PictureImporterTest, AFileOfANameThatIsNoUtf8IsReplacedOnlyAfterYesToo) {
    // A name whose bytes are not valid UTF-8. fileNameFromBytes turns them into the name the list
    // carries.
    const QByteArray raw = "caf\xe9.jpg";
    const std::vector<ImportPicture> chosen = {{qb::fileNameFromBytes(raw), "03/07/2006"}};
    qbtest::RawNamedFiles files;
    files.write(camera, raw, "latin-1 bytes");
    // copy is the byte path of the day folder's file, read directly below.
    const QByteArray copy = files.track(pictures("2006/03/07"), raw);
    import(options(camera, chosen));
    ASSERT_EQ(qbtest::RawNamedFiles::read(copy), "latin-1 bytes");
    // The edit goes through the raw name, so the import must find the file under the same bytes.
    files.write(pictures("2006/03/07"), raw, "edited in the diary");

    observer.log.clear();
    EXPECT_EQ(import(options(camera, chosen)).failed, 0);
    // The default No keeps the edit, as the read below checks.
    EXPECT_TRUE(observer.log.contains("replace? " + chosen[0].name))
        << observer.log.join(", ").toStdString();
    EXPECT_EQ(qbtest::RawNamedFiles::read(copy), "edited in the diary");
}

TEST_F(PictureImporterTest, AnImportStoppedHalfWayLeavesNoTemporaryForTheNext) {
    const QString day = pictures("2006/03/07");
    // A temporary in the form ".<name>.<hex>.tmp", next to a user file that only ends in ".tmp".
    writeFile(day + "/.Beach.JPG.0badf00d.tmp", "half copied");
    writeFile(day + "/.notes.tmp", "the user's");
    import(options(camera));
    EXPECT_FALSE(QFileInfo::exists(day + "/.Beach.JPG.0badf00d.tmp"));
    EXPECT_EQ(readAll(day + "/.notes.tmp"), "the user's");
    EXPECT_EQ(readAll(day + "/Beach.JPG"), "beach bytes");
}

TEST_F(PictureImporterTest, ADayFolderImportedIntoItsOwnDayKeepsItsPictures) {
    import(options(camera));
    const QString day = pictures("2006/03/07");
    observer.log.clear();
    // The source of the copy is its target.
    EXPECT_EQ(import(options(day, {kCamera[0]})).failed, 0);
    // No replace question is asked, and the picture still counts as done.
    EXPECT_EQ(observer.log, (QStringList{"target", "start Beach.JPG", "done", "goOn"}))
        << "nothing to ask";
    EXPECT_EQ(readAll(day + "/Beach.JPG"), "beach bytes");
}

TEST_F(PictureImporterTest, ANameOfTwoHundredFiftyBytesIsCopied) {
    const QString folder = diary.folder + "long";
    // 246 + 4 = 250 characters, all ASCII, so the name is 250 bytes.
    const QString name = QString(246, u'p') + QStringLiteral(".jpg");
    writeFile(folder + u'/' + name, "long bytes", kMarch7);
    EXPECT_EQ(import(options(folder, {{name, "03/07/2006"}})).failed, 0);
    EXPECT_EQ(readAll(pictures("2006/03/07/") + name), "long bytes");
    // A temporary named in the form seen in the stale test would take 1 + 250 + 1 + 8 + 4 = 264
    // bytes, yet only the copy is left.
    EXPECT_EQ(qbtest::filesBelow(pictures("2006/03/07")), QStringList{name});
}

TEST_F(PictureImporterTest, PicturesWithNowhereToGoAreCountedAndDone) {
    // A listed text that is no date names no day: no row, no folder.
    EXPECT_EQ(import(options(camera, {{"Beach.JPG", "yesterday"}})).failed, 1);
    // The picture fails before pictureStarted, yet it is still done and the import goes on.
    EXPECT_EQ(observer.log, (QStringList{"target", "done", "goOn"}));
    // An unusable date makes no day row.
    EXPECT_EQ(diary.module->EntryTable.RecordCount(), 0);

    // A file where the picture tree belongs: no target folder can be made.
    writeFile(diary.folder + "Pictures", "a file where the picture folder belongs");
    observer.log.clear();
    // All three pictures fail because none of their day folders can be made.
    EXPECT_EQ(import(options(camera)).failed, 3);
    EXPECT_EQ(observer.log.count("done"), 3);
    EXPECT_FALSE(observer.log.contains("start Beach.JPG"));
}

TEST_F(PictureImporterTest, AStopEndsTheImportAfterThePictureAndEachPictureAsksItsTarget) {
    // A change of the target during the import applies to the pictures after it.
    observer.targets = {PictureTarget{}, PictureTarget{PictureTarget::Kind::Document, {}, "Trip"}};
    // The second goOn, after PHOTO.jpg, answers no, so x.Bmp is never started.
    observer.stopAt = 2;
    const qb::PictureImporter::Outcome outcome = import(options(camera));
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.failed, 0);
    EXPECT_EQ(copies(),
              (QStringList{"Pictures/2006/03/07/Beach.JPG", "Pictures/OtherDocs/Trip/PHOTO.jpg"}));
    EXPECT_EQ(observer.log.count("goOn"), 2);
}

}  // namespace
