/*
 * Gives GoogleTest the PrintTo overloads it looks up for QString and QStringList, so failures show
 * each string quoted and a list in braces.
 */
#pragma once
// Readable failure messages for Qt strings.

#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (const QString& s : list) {
        PrintTo(s, os);
        *os << ' ';
    }
    *os << '}';
}
