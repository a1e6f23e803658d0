#pragma once
// For tests of files whose names are not UTF-8 (as another system may write them): files made
// under raw byte names, and removed again when the test ends, however it ends. A temporary
// folder cannot remove them itself: Qt names them by their decoded names, which lead nowhere.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace qbtest {

class RawNamedFiles {
  public:
    RawNamedFiles() = default;
    RawNamedFiles(const RawNamedFiles&) = delete;
    RawNamedFiles& operator=(const RawNamedFiles&) = delete;
    ~RawNamedFiles() {
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
            ::unlink(it->constData());
        }
    }

    // Writes bytes to the file `name` (raw bytes) in folder; returns its full name in bytes.
    QByteArray write(const QString& folder, const QByteArray& name, const QByteArray& bytes) {
        const QByteArray path = track(folder, name);
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
        EXPECT_GE(fd, 0) << path.toStdString();
        if (fd >= 0) {
            EXPECT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
            ::close(fd);
        }
        return path;
    }

    // The full name in bytes of the file `name` in folder that the code under test is to make:
    // it is removed at the end like the files written here.
    QByteArray track(const QString& folder, const QByteArray& name) {
        QByteArray path = QFile::encodeName(folder);
        if (!path.endsWith('/')) {
            path += '/';
        }
        path += name;
        made_.push_back(path);
        return path;
    }

    // The bytes of the file at path (raw bytes); empty when there is none.
    static QByteArray read(const QByteArray& path) {
        QByteArray bytes;
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return bytes;
        }
        char buffer[4096];
        for (ssize_t n = ::read(fd, buffer, sizeof buffer); n > 0;
             n = ::read(fd, buffer, sizeof buffer)) {
            bytes.append(buffer, n);
        }
        ::close(fd);
        return bytes;
    }

  private:
    std::vector<QByteArray> made_;
};

}  // namespace qbtest
