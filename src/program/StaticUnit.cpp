/*
 * Wraps the program-wide cipher object and page counter for the shared routines, and adds path and
 * command-line helpers. The two coding routines reach EntryCipher through entryCipher, which
 * raises std::logic_error while it is still null; decoding leaves plain RTF alone and hands any
 * other text to the cipher-taking form. The file-name routines share lastDot, so a dot before the
 * last "/" is never taken for an extension.
 */
#include "program/StaticUnit.h"

#include <QCoreApplication>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "cipher/QbClass.h"
#include "program/ProgramState.h"

namespace {

TQbBlowfish& entryCipher() {
    if (!EntryCipher) {
        throw std::logic_error("The program's cipher object has not been created");
    }
    return *EntryCipher;
}

// The position of the last "." of the last path component, or -1.
qsizetype lastDot(const QString& fileName) {
    qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    // With no "/" slash is -1, so any dot counts; "pics.old/photo" has its dot before the slash
    // and gives -1, "a/b.JPG" gives the index of its dot.
    return dot > slash ? dot : -1;
}

}  // namespace

std::string DecodeEntryText(const std::string& text) {
    // Plain RTF is returned before entryCipher is called, so it decodes even while EntryCipher is
    // still null.
    return IsPlainRtf(text) ? text : DecodeEntryText(text, entryCipher());
}

std::string EncodeEntryText(const std::string& text) {
    return entryCipher().EncryptString(text);
}

QString NextPageId() {
    PageCounter = PageCounter + 1;
    return QString::number(PageCounter);
}

QString FileExtension(const QString& fileName) {
    qsizetype dot = lastDot(fileName);
    // "a/b.JPG" gives "jpg"; "name." gives "", since mid past the dot is empty.
    return dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
}

QString StripExtension(const QString& fileName) {
    qsizetype dot = lastDot(fileName);
    return dot < 0 ? fileName : fileName.left(dot);
}

QString DayPictureFolderIn(const QString& pictureTree, const QString& key) {
    return pictureTree + key.mid(0, 4) + u'/' + key.mid(4, 2) + u'/' + key.mid(6, 2) + u'/';
}

QString DocumentPictureFolderIn(const QString& pictureTree, const QString& name) {
    return pictureTree + QStringLiteral("OtherDocs/") + name + u'/';
}

void RemoveFolderIfEmpty(const QString& folder) {
    namespace fs = std::filesystem;
    QString path = folder;
    // Trailing slashes are trimmed, but a lone "/" is kept so that the root is never turned into
    // an empty path.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    std::error_code error;
    fs::path target = fs::path(path.toStdString());
    // symlink_status does not follow a link, so a link to a folder is no directory here and is
    // left in place; a path that does not exist also returns here.
    if (!fs::is_directory(fs::symlink_status(target, error))) {
        return;
    }
    // Every failure is only recorded in error: a folder that cannot be read or removed stays as it
    // is.
    if (fs::is_empty(target, error) && !error) {
        fs::remove(target, error);
    }
}

bool IsSwitchPresent(const QString& switchText) {
    return IsSwitchPresent(switchText, QCoreApplication::arguments());
}

bool IsSwitchPresent(const QString& switchText, const QStringList& arguments) {
    // Index 0 is the program itself; at most parameters 1 to 10 are compared, fewer when there are
    // fewer arguments.
    for (qsizetype i = 1; i <= 10 && i < arguments.size(); ++i) {
        if (arguments[i].compare(switchText, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}
