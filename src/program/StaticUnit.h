#pragma once
// Small routines that many windows share: the coding of stored page texts with the program's
// cipher, page ids, file-name routines and the command-line switch test; with them the day keys
// and the date texts of a day (program/DayKeys.h) and the stored texts under any cipher
// (program/StoredText.h).

#include "program/DayKeys.h"
#include "program/StoredText.h"

#include <QString>
#include <QStringList>

#include <string>

// The RTF text of a stored text: the empty text and a text beginning with "{\rtf" (case
// matters) are plain RTF and come back as they are; any other is deciphered with EntryCipher,
// whose errors reach the caller.
std::string DecodeEntryText(const std::string& text);
// The stored form of an RTF text: always the cipher text of EntryCipher.
std::string EncodeEntryText(const std::string& text);

// The next page id from PageCounter: "1", "2", ...
QString NextPageId();

// The text after the last "." of the name, in lower case; "" when there is none or the name
// ends with the dot. Only the last path component counts: a dot in a folder name is no
// extension.
QString FileExtension(const QString& fileName);
// The name up to, not including, its last "."; the whole name when it has none (dots in folder
// names do not count).
QString StripExtension(const QString& fileName);

// The picture folders in a picture tree ("Pictures/" in the program folder, with its trailing
// "/"), each with its trailing "/": a day's "YYYY/MM/DD/" from its key, a document's
// "OtherDocs/<name>/".
QString DayPictureFolderIn(const QString& pictureTree, const QString& key);
QString DocumentPictureFolderIn(const QString& pictureTree, const QString& name);

// Removes the folder when it holds no entry at all (hidden files and sub-folders count).
// Never reports anything; a link is never followed or removed.
void RemoveFolderIfEmpty(const QString& folder);

// True when one of the command-line parameters 1 to 10 equals the switch, letters compared
// without case. The first form reads the program's own arguments; in the second, arguments[0]
// is the program and arguments[1] the first parameter.
bool IsSwitchPresent(const QString& switchText);
bool IsSwitchPresent(const QString& switchText, const QStringList& arguments);
