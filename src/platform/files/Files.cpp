#include "platform/files/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qb {
namespace {

QByteArray native(const QString& path) {
    return nativePath(path);
}

constexpr char16_t kFirstHeldByte = 0xDC80;
constexpr char16_t kLastHeldByte = 0xDCFF;

// Whether unit i of text stands for a byte of a name that is no UTF-8: a low surrogate of that
// range with no high surrogate before it.
bool holdsByte(QStringView text, qsizetype i) {
    const char16_t c = text[i].unicode();
    return c >= kFirstHeldByte && c <= kLastHeldByte && !(i > 0 && text[i - 1].isHighSurrogate());
}

bool holdsAnyByte(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (holdsByte(text, i)) {
            return true;
        }
    }
    return false;
}

// The length of the UTF-8 character that starts at bytes[at]; 0 when none does (a byte out of
// place, a sequence cut short, too long or standing for a surrogate).
qsizetype utf8CharacterAt(QByteArrayView bytes, qsizetype at) {
    const auto byte = [&](qsizetype i) {
        return at + i < bytes.size() ? static_cast<unsigned char>(bytes[at + i]) : 0u;
    };
    const auto following = [&](qsizetype n, unsigned low, unsigned high) {
        if (byte(1) < low || byte(1) > high) {
            return qsizetype(0);
        }
        for (qsizetype i = 2; i <= n; ++i) {
            if ((byte(i) & 0xC0) != 0x80) {
                return qsizetype(0);
            }
        }
        return n + 1;
    };
    const unsigned lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return following(1, 0x80, 0xBF);
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return following(2, lead == 0xE0 ? 0xA0 : 0x80, lead == 0xED ? 0x9F : 0xBF);
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return following(3, lead == 0xF0 ? 0x90 : 0x80, lead == 0xF4 ? 0x8F : 0xBF);
    }
    return 0;
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void fail(const QString& text) {
    throw FileError(text.toStdString());
}

QString joined(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The longest start of a target's name that a temporary name keeps: the whole name would make
// a name 14 bytes longer than the target's, too long where the target's is near the limit.
constexpr qsizetype kKeptNameBytes = 64;

// The longest start of `name`, in whole characters, of at most `limit` bytes in UTF-8.
QString utf8Prefix(const QString& name, qsizetype limit) {
    const QByteArray bytes = name.toUtf8();
    if (bytes.size() <= limit) {
        return name;
    }
    qsizetype cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(bytes.at(cut)) & 0xC0) == 0x80) {
        --cut;  // never inside a character
    }
    return QString::fromUtf8(bytes.left(cut));
}

// A temporary name beside the target, so that the final rename stays on one file system; of
// bounded length, so that every name that fits the folder can be written through one.
QString temporaryBeside(const QString& target) {
    const QFileInfo info(target);
    return joined(info.absolutePath(),
                  QStringLiteral(".%1.%2.tmp")
                      .arg(utf8Prefix(info.fileName(), kKeptNameBytes))
                      .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
}

bool hexDigits(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the result: a failed close can mean lost data.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Writes the content that `produce` hands out into a new temporary file beside `target`, syncs
// it and renames it over the target. The temporary file is removed on every failure.
template <typename Produce>
void replaceThroughTemporary(const QString& target, Produce produce, const struct stat* times,
                             FileSync sync = FileSync::Now) {
    const QString temporary = temporaryBeside(target);
    Descriptor out(
        ::open(native(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (out.get() < 0) {
        fail(QStringLiteral("Cannot write into the folder of %1: %2")
                 .arg(QDir::toNativeSeparators(target), systemError(errno)));
    }
    const auto discard = [&](const QString& why) {
        ::unlink(native(temporary).constData());
        fail(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(target), why));
    };
    if (!produce(out.get())) {
        const int error = errno;
        discard(systemError(error));
    }
    if (times) {
        const struct timespec stamps[2] = {times->st_atim, times->st_mtim};
        ::futimens(out.get(), stamps);
    }
    if ((sync == FileSync::Now && ::fsync(out.get()) != 0) || !out.close()) {
        const int error = errno;
        discard(systemError(error));
    }
    if (::rename(native(temporary).constData(), native(target).constData()) != 0) {
        const int error = errno;
        discard(systemError(error));
    }
}

}  // namespace

QString fileNameFromBytes(QByteArrayView bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString name = utf8(bytes);
    if (!utf8.hasError()) {
        return name;
    }
    name.clear();
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (const qsizetype length = utf8CharacterAt(bytes, at); length > 0) {
            name += QString::fromUtf8(bytes.sliced(at, length));
            at += length;
        } else {
            name += QChar(char16_t(kFirstHeldByte - 0x80 + static_cast<unsigned char>(bytes[at])));
            ++at;
        }
    }
    return name;
}

QByteArray nativePath(const QString& path) {
    if (!holdsAnyByte(path)) {
        return path.toUtf8();
    }
    QByteArray bytes;
    qsizetype from = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (holdsByte(path, i)) {
            bytes += QStringView(path).sliced(from, i - from).toUtf8();
            bytes += char(path[i].unicode() - (kFirstHeldByte - 0x80));
            from = i + 1;
        }
    }
    bytes += QStringView(path).sliced(from).toUtf8();
    return bytes;
}

QString shownFileName(const QString& name) {
    if (!holdsAnyByte(name)) {
        return name;
    }
    QString shown = name;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (holdsByte(name, i)) {
            shown[i] = QChar::ReplacementCharacter;
        }
    }
    return shown;
}

QString openForReading(QFile& file, const QString& path) {
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return systemError(errno);
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return file.errorString();
    }
    return {};
}

std::int64_t fileSize(const QString& path) {
    struct stat info {};
    return ::stat(native(path).constData(), &info) == 0 ? std::int64_t(info.st_size) : -1;
}

bool isFile(const QString& path) {
    struct stat info {};
    return ::stat(native(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool pathExists(const QString& path) {
    struct stat info {};
    return ::stat(native(path).constData(), &info) == 0;
}

bool fileNameLess(const QString& a, const QString& b) {
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    if (folded != 0) {
        return folded < 0;
    }
    return nativePath(a) < nativePath(b);
}

namespace {

// One reading of a folder, its entries split as listFiles and listFolders split them, each
// sorted, without a stat of every entry: the type the folder records decides, and only links
// and entries of an unrecorded type are looked up.
void readFolder(const QString& folder, std::vector<QString>& files, std::vector<QString>& folders) {
    files.clear();
    folders.clear();
    const QByteArray path = native(folder);
    DIR* dir = ::opendir(path.constData());
    if (!dir) {
        return;
    }
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) {
            continue;
        }
        unsigned char type = entry->d_type;
        struct stat info {};
        if (type == DT_UNKNOWN) {
            if (::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
                continue;
            }
            type = S_ISDIR(info.st_mode)   ? DT_DIR
                   : S_ISREG(info.st_mode) ? DT_REG
                   : S_ISLNK(info.st_mode) ? DT_LNK
                                           : DT_UNKNOWN;
        }
        if (type == DT_LNK) {
            // A link counts as a file when it leads to one; a link to a folder is never listed.
            if (::fstatat(fd, name, &info, 0) != 0 || !S_ISREG(info.st_mode)) {
                continue;
            }
            type = DT_REG;
        }
        if (type != DT_REG && type != DT_DIR) {
            continue;
        }
        (type == DT_REG ? files : folders).push_back(fileNameFromBytes(name));
    }
    ::closedir(dir);
    std::sort(files.begin(), files.end(), fileNameLess);
    std::sort(folders.begin(), folders.end(), fileNameLess);
}

bool walkFolder(const QString& folder, const std::function<bool(const FileEntry&)>& visit) {
    std::vector<QString> files;
    std::vector<QString> folders;
    readFolder(folder, files, folders);
    FileEntry file;
    for (QString& name : files) {
        file.path = joined(folder, name);
        file.name = std::move(name);
        if (!visit(file)) {
            return false;
        }
    }
    for (const QString& sub : folders) {
        if (!walkFolder(joined(folder, sub), visit)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<FileEntry> listFiles(const QString& folder) {
    std::vector<QString> names;
    std::vector<QString> folders;
    readFolder(folder, names, folders);
    std::vector<FileEntry> files;
    files.reserve(names.size());
    for (QString& name : names) {
        QString path = joined(folder, name);
        struct stat info {};
        if (::stat(native(path).constData(), &info) != 0) {
            continue;  // gone since the folder was read
        }
        const qint64 modified =
            qint64(info.st_mtim.tv_sec) * 1000 + qint64(info.st_mtim.tv_nsec) / 1000000;
        files.push_back({std::move(name), std::move(path), std::int64_t(info.st_size),
                         QDateTime::fromMSecsSinceEpoch(modified)});
    }
    return files;
}

std::vector<QString> listFolders(const QString& folder) {
    std::vector<QString> files;
    std::vector<QString> names;
    readFolder(folder, files, names);
    std::vector<QString> paths;
    paths.reserve(names.size());
    for (const QString& name : names) {
        paths.push_back(joined(folder, name));
    }
    return paths;
}

void walkFiles(const QString& root, const std::function<bool(const FileEntry&)>& visit) {
    walkFolder(root, visit);
}

bool sameFile(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    if (::stat(native(a).constData(), &first) != 0 || ::stat(native(b).constData(), &second) != 0) {
        return false;
    }
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void copyFileSafely(const QString& source, const QString& target, FileSync sync) {
    if (sameFile(source, target)) {
        fail(QStringLiteral("Cannot copy %1 onto itself.").arg(QDir::toNativeSeparators(source)));
    }
    Descriptor in(::open(native(source).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) {
        fail(QStringLiteral("Cannot read %1: %2")
                 .arg(QDir::toNativeSeparators(source), systemError(errno)));
    }
    struct stat status {};
    if (::fstat(in.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        fail(QStringLiteral("Cannot read %1: not a file.").arg(QDir::toNativeSeparators(source)));
    }
    replaceThroughTemporary(
        target,
        [&](int out) {
            // In the kernel where the file system allows it; by reading and writing otherwise
            // (both move the file offsets, so the plain loop goes on where it stopped).
            for (;;) {
                const ssize_t copied =
                    ::copy_file_range(in.get(), nullptr, out, nullptr, std::size_t{1} << 30, 0);
                if (copied > 0) {
                    continue;
                }
                if (copied == 0) {
                    return true;
                }
                if (errno == EINTR) {
                    continue;
                }
                if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) {
                    return false;
                }
                break;
            }
            std::vector<char> buffer(1 << 16);
            for (;;) {
                const ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
                if (got < 0) {
                    if (errno == EINTR) {
                        continue;
                    }
                    return false;
                }
                if (got == 0) {
                    return true;
                }
                if (!writeAll(out, buffer.data(), static_cast<std::size_t>(got))) {
                    return false;
                }
            }
        },
        &status, sync);
}

void writeFileAtomically(const QString& path, const QByteArray& bytes, FileSync sync) {
    replaceThroughTemporary(
        path,
        [&](int out) {
            return writeAll(out, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        },
        nullptr, sync);
}

void syncFileSystem(const QString& path) {
    Descriptor folder(::open(native(path).constData(), O_RDONLY | O_CLOEXEC));
    if (folder.get() < 0 || ::syncfs(folder.get()) != 0) {
        fail(QStringLiteral("Cannot make the files in %1 safe on disk: %2")
                 .arg(QDir::toNativeSeparators(path), systemError(errno)));
    }
}

void renameFile(const QString& from, const QString& to) {
    // RENAME_NOREPLACE refuses an existing target even when another program creates it in
    // between, which a check before a plain rename could not promise. File systems without it
    // get the same promise from link + unlink.
    if (::renameat2(AT_FDCWD, native(from).constData(), AT_FDCWD, native(to).constData(),
                    RENAME_NOREPLACE) == 0) {
        return;
    }
    int error = errno;
    if (error == EINVAL || error == ENOSYS || error == ENOTSUP) {
        if (::link(native(from).constData(), native(to).constData()) == 0) {
            if (::unlink(native(from).constData()) == 0) {
                return;
            }
            error = errno;
            ::unlink(native(to).constData());
        } else {
            error = errno;
        }
    }
    if (error == EEXIST) {
        fail(QStringLiteral("Cannot rename %1: %2 already exists.")
                 .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to)));
    }
    fail(QStringLiteral("Cannot rename %1: %2")
             .arg(QDir::toNativeSeparators(from), systemError(error)));
}

void removeFile(const QString& path) {
    if (::unlink(native(path).constData()) != 0) {
        fail(QStringLiteral("Cannot delete %1: %2")
                 .arg(QDir::toNativeSeparators(path), systemError(errno)));
    }
}

void forceDirectories(const QString& folder) {
    if (QFileInfo(folder).isDir()) {
        return;
    }
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        fail(QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(folder)));
    }
}

bool isPlainFileName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        return false;
    }
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c.unicode() < 0x20 || c.unicode() == 0x7F) {
            return false;
        }
    }
    return name.toUtf8().size() <= 255;
}

bool isSafeWriteTemporary(const QString& fileName) {
    // "." + at least one character + "." + 8 hex digits + ".tmp"
    constexpr qsizetype kTail = 1 + 8 + 4;
    if (!fileName.startsWith(u'.') || !fileName.endsWith(QStringLiteral(".tmp")) ||
        fileName.size() < 1 + 1 + kTail) {
        return false;
    }
    const qsizetype dot = fileName.size() - kTail;
    return fileName.at(dot) == u'.' && hexDigits(QStringView(fileName).mid(dot + 1, 8));
}

void removeStaleTemporaries(const QString& folder) {
    for (const FileEntry& file : listFiles(folder)) {
        if (isSafeWriteTemporary(file.name)) {
            ::unlink(native(file.path).constData());
        }
    }
}

void StaleTemporarySweep::before(const QString& folder) {
    if (!swept_.contains(folder)) {
        swept_.insert(folder);
        removeStaleTemporaries(folder);
    }
}

}  // namespace qb
