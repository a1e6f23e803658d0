/*
 * Checks the qb file helpers against a real temporary folder: listing and walking folders, names
 * held as raw bytes, safe copies and atomic writes, renames, removals and the cleanup of stale
 * temporaries. Each FilesTest case gets a fresh QTemporaryDir, and path() joins a name onto it
 * with one slash, so expected paths are built the same way the helpers are expected to report
 * them. writeText, readText and namesIn set up and inspect files through Qt alone, so no result
 * depends on the code under test checking itself. Failures are expected as a thrown FileError.
 */
#include "platform/files/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using qb::FileError;

// Creates or truncates the file; a failed open ends only this helper, not the calling test, since
// ASSERT_TRUE returns from the function it is in.
void writeText(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A marker rather than an empty array for a file that cannot be opened, so a missing file never
// passes as one written empty.
QByteArray readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every entry, hidden ones included, sorted by name with . and .. left out: the raw contents of a
// folder, used to prove that nothing extra was left behind.
QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// dir is made anew for each test and, by QTemporaryDir's default, removed with its contents when
// the fixture is destroyed.
class FilesTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
};

TEST_F(FilesTest, ListingsAreSortedWithoutCaseAndTakeOnlyWhatTheyName) {
    // Mixed case, a hidden name and another extension: the listing must take all of them, not only
    // one kind of picture.
    for (const char* name : {"b.jpg", "A.jpg", "a.jpg", ".hidden.jpg", "C.bmp"}) {
        writeText(path(QString::fromLatin1(name)), "x");
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // A link to a folder, a link to a file and a link to nothing: of the three only the file link
    // is expected in listFiles, and listFolders does not show the folder link.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("sub")), path(QStringLiteral("folderlink"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("C.bmp")), path(QStringLiteral("filelink"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("gone")), path(QStringLiteral("dangling"))));

    QStringList names;
    for (const qb::FileEntry& file : qb::listFiles(dir.path())) {
        names << file.name;
        // Each entry's path is the listed folder joined with its name by one slash.
        EXPECT_EQ(file.path, path(file.name));
    }
    // Same letters without case: bytes decide, so "A" comes before "a".
    EXPECT_EQ(names, (QStringList{".hidden.jpg", "A.jpg", "a.jpg", "b.jpg", "C.bmp", "filelink"}));

    EXPECT_EQ(qb::listFolders(dir.path()), std::vector<QString>{path(QStringLiteral("sub"))});
    // A folder that does not exist lists as empty rather than throwing.
    EXPECT_TRUE(qb::listFiles(path(QStringLiteral("missing"))).empty());
}

TEST_F(FilesTest, WalkGoesDepthFirstStopsOnRequestAndNeverFollowsAFolderLink) {
    // 2006 is made before 2005, so the expected order can only come from sorting, not from the
    // order of creation.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("2006/03/07")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("2005/12/31")));
    writeText(path(QStringLiteral("top.jpg")), "x");
    writeText(path(QStringLiteral("2006/03/07/b.jpg")), "x");
    writeText(path(QStringLiteral("2005/12/31/a.jpg")), "x");
    // A loop back to the root: followed, the walk would never end.
    ASSERT_TRUE(QFile::link(dir.path(), path(QStringLiteral("2006/loop"))));

    QStringList seen;
    // The expected order shows a folder's own files before its subfolders, and subfolders in name
    // order: top.jpg, then 2005 before 2006.
    qb::walkFiles(dir.path(), [&](const qb::FileEntry& file) {
        seen << QDir(dir.path()).relativeFilePath(file.path);
        return true;
    });
    EXPECT_EQ(seen, (QStringList{"top.jpg", "2005/12/31/a.jpg", "2006/03/07/b.jpg"}));

    int visits = 0;
    // The callback returning false stops the walk: after the first file 1 < 2 is true, after the
    // second 2 < 2 is false, so three files give exactly two visits.
    qb::walkFiles(dir.path(), [&](const qb::FileEntry&) { return ++visits < 2; });
    EXPECT_EQ(visits, 2);
}

// The walk reads folders its own, faster way: it must take exactly the files of the listing,
// in its order, whatever kind of entry lies beside them.
TEST_F(FilesTest, WalkTakesTheFilesOfTheListingInItsOrder) {
    // A non-ASCII name read as UTF-8 sits among the names of the first test.
    for (const char* name :
         {"b.jpg", "A.jpg", "a.jpg", ".hidden.jpg", "C.bmp", "\xc3\xa9t\xc3\xa9.jpg"}) {
        writeText(path(QString::fromUtf8(name)), "x");
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    writeText(path(QStringLiteral("sub/inner.jpg")), "x");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("sub")), path(QStringLiteral("folderlink"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("C.bmp")), path(QStringLiteral("filelink"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("gone")), path(QStringLiteral("dangling"))));
    // A named pipe is neither file nor folder; the walk must skip it just as the listing does.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe"))).constData(), 0600), 0);
    // Names that are no UTF-8 are kept whole and lead to their files.
    const QByteArray folder = QFile::encodeName(dir.path());
    // Plain POSIX calls take the raw bytes, which are not valid UTF-8 and so cannot be spelled as
    // an ordinary QString path.
    ASSERT_EQ(::mkdir((folder + "/bad\xff").constData(), 0700), 0);
    for (const char* name : {"/bad\xfe\xff.jpg", "/bad\xff/inner.jpg"}) {
        const int fd = ::open((folder + name).constData(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0) << name;
        ::close(fd);
    }

    QStringList listed;
    for (const qb::FileEntry& file : qb::listFiles(dir.path())) {
        listed << file.path;
    }
    // fileNameFromBytes gives the QString held for those bytes; the expected folder list puts it
    // before sub.
    const QString badFolder = path(qb::fileNameFromBytes("bad\xff"));
    EXPECT_EQ(qb::listFolders(dir.path()), (std::vector<QString>{badFolder, path("sub")}));
    // The walk goes on into both folders after the top-level files, so their files are appended in
    // folder order to build the walk's expected result.
    listed << badFolder + "/inner.jpg" << path(QStringLiteral("sub/inner.jpg"));
    QStringList walked;
    qb::walkFiles(dir.path(), [&](const qb::FileEntry& file) {
        EXPECT_TRUE(file.path.endsWith(QLatin1Char('/') + file.name)) << file.path.toStdString();
        EXPECT_TRUE(qb::isFile(file.path)) << file.path.toStdString();
        walked << file.path;
        return true;
    });
    EXPECT_EQ(walked, listed);
    // Eight top-level files (the six written, the file link and the file with the non-UTF-8 name)
    // plus one inside each folder; the dangling link, the folder link and the pipe do not count.
    EXPECT_EQ(walked.size(), 10);
    // The temporary folder cannot name them to remove them.
    ::unlink((folder + "/bad\xfe\xff.jpg").constData());
    ::unlink((folder + "/bad\xff/inner.jpg").constData());
    ::rmdir((folder + "/bad\xff").constData());
}

TEST_F(FilesTest, NamesThatAreNoUtf8AreHeldWholeAndShownWithReplacementCharacters) {
    const struct {
        QByteArray bytes;
        const char16_t* shown;
    } cases[] = {
        {"plain.jpg", u"plain.jpg"},
        {"\xc3\xa9t\xc3\xa9 \xef\xbf\xbd \xf0\x9f\x98\x80.jpg",
         u"\u00E9t\u00E9 \uFFFD \U0001F600.jpg"},
        {"\xff\xfe.jpg", u"\uFFFD\uFFFD.jpg"},
        {"caf\xe9.jpg", u"caf\uFFFD.jpg"},  // Latin-1
        {"\xc0\x80\xed\xa0\x80.jpg",
         u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD.jpg"},        // too long, a surrogate
        {"\xe2\x82.jpg", u"\uFFFD\uFFFD.jpg"},          // cut short
        {"\xf0\x9f\x98\x80\xdc", u"\U0001F600\uFFFD"},  // a held byte after a pair
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        // nativePath must give back exactly the bytes the name was made from, valid UTF-8 or not.
        const QString name = qb::fileNameFromBytes(c.bytes);
        EXPECT_EQ(qb::nativePath(name), c.bytes);
        EXPECT_EQ(qb::shownFileName(name), QString::fromUtf16(c.shown));

        // The file opens, is measured and is deleted as the file it is.
        const QByteArray native = QFile::encodeName(dir.path()) + '/' + c.bytes;
        // Made with open() on the raw bytes, so the file exists whatever way the helpers encode
        // names.
        const int fd = ::open(native.constData(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "bytes", 5), 5);
        ::close(fd);
        const QString held = path(name);
        EXPECT_TRUE(qb::isFile(held));
        EXPECT_EQ(qb::fileSize(held), 5);
        QFile file;
        // openForReading reports a failure as a message; an empty string means the file opened.
        EXPECT_EQ(qb::openForReading(file, held), QString());
        EXPECT_EQ(file.readAll(), "bytes");
        file.close();
        qb::removeFile(held);
        EXPECT_FALSE(qb::pathExists(held));
        // Checked once more by access() on the raw bytes, so removing some other, re-encoded name
        // could not pass.
        EXPECT_NE(::access(native.constData(), F_OK), 0);
    }
}

TEST_F(FilesTest, CopyReplacesTheTargetAndKeepsTheModificationTime) {
    writeText(path(QStringLiteral("src.jpg")), "picture");
    writeText(path(QStringLiteral("dst.jpg")), "older");
    QFile source(path(QStringLiteral("src.jpg")));
    ASSERT_TRUE(source.open(QIODevice::ReadWrite));
    // A fixed past time that the target cannot acquire just by being written now.
    const QDateTime stamp =
        QDateTime::fromString(QStringLiteral("2006-03-07T10:20:30"), Qt::ISODate);
    ASSERT_TRUE(source.setFileTime(stamp, QFileDevice::FileModificationTime));
    source.close();

    qb::copyFileSafely(path(QStringLiteral("src.jpg")), path(QStringLiteral("dst.jpg")));
    EXPECT_EQ(readText(path(QStringLiteral("dst.jpg"))), "picture");
    EXPECT_EQ(QFileInfo(path(QStringLiteral("dst.jpg"))).lastModified(), stamp);
    // No temporary copy remains beside the target.
    EXPECT_EQ(namesIn(dir.path()), (QStringList{"dst.jpg", "src.jpg"}));
}

TEST_F(FilesTest, CopyOntoItselfIsRefusedAndTheSourceSurvives) {
    writeText(path(QStringLiteral("one.jpg")), "picture");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("one.jpg")), path(QStringLiteral("alias.jpg"))));
    // The same path, a symbolic link to it and the same path spelled with ./: each names the
    // source itself and must be refused.
    for (const char* target : {"one.jpg", "alias.jpg", "./one.jpg"}) {
        EXPECT_THROW(
            qb::copyFileSafely(path(QStringLiteral("one.jpg")), path(QString::fromLatin1(target))),
            FileError)
            << target;
        // Checked after each refusal: a target truncated before the check would have emptied the
        // source.
        EXPECT_EQ(readText(path(QStringLiteral("one.jpg"))), "picture");
    }
}

TEST_F(FilesTest, FailedCopiesAndWritesLeaveNothingBehind) {
    writeText(path(QStringLiteral("src.jpg")), "picture");
    EXPECT_THROW(
        qb::copyFileSafely(path(QStringLiteral("src.jpg")), path(QStringLiteral("no/dst.jpg"))),
        FileError);
    EXPECT_THROW(
        qb::copyFileSafely(path(QStringLiteral("vanished.jpg")), path(QStringLiteral("dst.jpg"))),
        FileError);
    EXPECT_THROW(qb::writeFileAtomically(path(QStringLiteral("no/a.rtf")), "x"), FileError);
    // None of the three failures (missing target folder, missing source, missing folder for the
    // write) leaves a temporary or a partial file.
    EXPECT_EQ(namesIn(dir.path()), QStringList{"src.jpg"});

    writeText(path(QStringLiteral("a.rtf")), "old");
    qb::writeFileAtomically(path(QStringLiteral("a.rtf")), "new");
    EXPECT_EQ(readText(path(QStringLiteral("a.rtf"))), "new");
    // With FileSync::Later the content is read back only after syncFileSystem on the folder;
    // syncing a folder that does not exist throws.
    qb::writeFileAtomically(path(QStringLiteral("b.rtf")), "later", qb::FileSync::Later);
    qb::syncFileSystem(dir.path());
    EXPECT_EQ(readText(path(QStringLiteral("b.rtf"))), "later");
    EXPECT_EQ(namesIn(dir.path()), (QStringList{"a.rtf", "b.rtf", "src.jpg"}));
    EXPECT_THROW(qb::syncFileSystem(path(QStringLiteral("no"))), FileError);
}

TEST_F(FilesTest, NamesUpToTheLimitAreCopiedAndWritten) {
    writeText(path(QStringLiteral("src.jpg")), "picture");
    // One character that takes two bytes in UTF-8, so 1 + 125 × 2 + 4 = 255 bytes for the fourth
    // name.
    const QString twoByte = QString(QChar(0xE9));
    const QString names[] = {
        QString(237, u'c') + ".jpg",            // 241 bytes
        QString(238, u'c') + ".jpg",            // 242 bytes
        QString(251, u'c') + ".jpg",            // 255 bytes
        u'c' + twoByte.repeated(125) + ".jpg",  // 255 bytes, a character across the cut
        QString(251, u'r') + ".rtf",            // 255 bytes, written
    };
    // Each name is written or copied twice, so the second time replaces an existing file whose
    // name is at the limit.
    for (const QString& name : names) {
        ASSERT_TRUE(qb::isPlainFileName(name)) << name.toUtf8().size();
        if (name.endsWith(".rtf")) {
            qb::writeFileAtomically(path(name), "text");
            qb::writeFileAtomically(path(name), "replaced");
            EXPECT_EQ(readText(path(name)), "replaced");
        } else {
            qb::copyFileSafely(path(QStringLiteral("src.jpg")), path(name));
            qb::copyFileSafely(path(QStringLiteral("src.jpg")), path(name));
            EXPECT_EQ(readText(path(name)), "picture");
        }
        // Only the new name and the source remain: no temporary was left under any of these
        // lengths.
        EXPECT_EQ(namesIn(dir.path()), (QStringList{name, "src.jpg"}));
        ASSERT_TRUE(QFile::remove(path(name)));
    }
}

TEST_F(FilesTest, RenameNeverReplacesAndDeleteIsReported) {
    writeText(path(QStringLiteral("a.jpg")), "a");
    writeText(path(QStringLiteral("b.jpg")), "b");
    // Renaming onto an existing file throws, and both files keep their content.
    EXPECT_THROW(qb::renameFile(path(QStringLiteral("a.jpg")), path(QStringLiteral("b.jpg"))),
                 FileError);
    EXPECT_EQ(readText(path(QStringLiteral("a.jpg"))), "a");
    EXPECT_EQ(readText(path(QStringLiteral("b.jpg"))), "b");

    qb::renameFile(path(QStringLiteral("a.jpg")), path(QStringLiteral("c.jpg")));
    EXPECT_EQ(namesIn(dir.path()), (QStringList{"b.jpg", "c.jpg"}));

    qb::removeFile(path(QStringLiteral("c.jpg")));
    // Removing a file that is already gone is reported as a FileError, not ignored.
    EXPECT_THROW(qb::removeFile(path(QStringLiteral("c.jpg"))), FileError);
    qb::forceDirectories(path(QStringLiteral("x/y/z")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("x/y/z"))).isDir());
    // forceDirectories makes every missing level, but a file standing where a folder must go makes
    // it throw.
    EXPECT_THROW(qb::forceDirectories(path(QStringLiteral("b.jpg/sub"))), FileError);
}

// The limit is 255 bytes of UTF-8, not characters: 255 ASCII letters pass, 256 do not, and 128
// two-byte characters make 256 bytes and fail.
TEST(FileNames, PlainFileNames) {
    const struct {
        QString name;
        bool plain;
    } cases[] = {
        {QStringLiteral("Beach.JPG"), true},
        {QStringLiteral("Trip to Rome"), true},
        {QStringLiteral(".hidden"), true},
        {QStringLiteral("a..b"), true},
        {QString(), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("../x"), false},
        {QStringLiteral("tab\there"), false},
        {QString(QChar(0)), false},
        {QString(255, QLatin1Char('x')), true},
        {QString(256, QLatin1Char('x')), false},
        {QString(128, QChar(0x00E9)), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qb::isPlainFileName(c.name), c.plain) << c.name.toStdString();
    }
}

// The cases fix the pattern: a dot, a non-empty name, a dot, exactly eight lower-case hexadecimal
// digits, then .tmp with nothing after it.
TEST_F(FilesTest, StaleTemporariesOfSafeWritesGoAndNothingElse) {
    const struct {
        const char* name;
        bool temporary;
    } cases[] = {
        {".Beach.JPG.0a1b2c3d.tmp", true},
        {".05 - March 5, 2005.rtf.ffffffff.tmp", true},
        {".x.00000000.tmp", true},
        {".notes.tmp", false},               // a user's own hidden file
        {".Beach.JPG.0A1B2C3D.tmp", false},  // not the program's spelling of the number
        {".Beach.JPG.0a1b2c3.tmp", false},
        {"Beach.JPG.0a1b2c3d.tmp", false},  // not hidden
        {"..0a1b2c3d.tmp", false},          // no name before the number
        {".Beach.JPG.0a1b2c3d.tmp.jpg", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qb::isSafeWriteTemporary(QString::fromUtf8(c.name)), c.temporary) << c.name;
        writeText(path(QString::fromUtf8(c.name)), "x");
    }
    writeText(path("Beach.JPG"), "picture");
    // Matches the pattern but is a folder, so removeStaleTemporaries must keep it.
    QDir().mkdir(path(".folder.0a1b2c3d.tmp"));  // a folder is never one

    qb::removeStaleTemporaries(dir.path());
    QStringList kept{"Beach.JPG", ".folder.0a1b2c3d.tmp"};
    for (const auto& c : cases) {
        if (!c.temporary) {
            kept << QString::fromUtf8(c.name);
        }
    }
    // Both sides are sorted the same way, so the comparison does not depend on namesIn's own
    // order.
    kept.sort();
    QStringList left = namesIn(dir.path());
    left.sort();
    EXPECT_EQ(left, kept);
}

}  // namespace
