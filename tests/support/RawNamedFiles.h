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
        QByteArray path = QFile::encodeName(folder);
        if (!path.endsWith('/')) {
            path += '/';
        }
        path += name;
        made_.push_back(path);
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
        EXPECT_GE(fd, 0) << path.toStdString();
        if (fd >= 0) {
            EXPECT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
            ::close(fd);
        }
        return path;
    }

  private:
    std::vector<QByteArray> made_;
};

}  // namespace qbtest
