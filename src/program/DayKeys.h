#pragma once
// Day keys and the texts of a day, which need nothing of the running program: the export and
// the calendars' layout take them without the program-wide state.
//
// Day key: "YYYYMMDD" (the month key is its first six characters). Keys hold four-digit years,
// so only dates of the years 1000 to 9999 have keys; the routines reject any other.

#include <QDate>
#include <QString>

#include <stdexcept>

// The program's own English names, indexed from 1 as the date routines count (index 0 is empty):
// DayNames[1] is "Sunday", MonthNames[1] "January", DayTexts[5] " 5" and DayTexts[10] "10".
extern const QString DayNames[8];
extern const QString MonthNames[13];
extern const QString DayTexts[32];

// A date that has no key, or a key that names no date.
class EConvertError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The day key of a date. Raises EConvertError for an invalid date or a year outside 1000-9999.
QString DateToKey(const QDate& date);
// The calendar date of a day key. Raises EConvertError when the key is not eight digits or
// names no date (a month above 12, 30 February).
QDate DateKeyToDate(const QString& key);

// "March  5, 2005 - Saturday": the day's page title and tab caption.
QString DateKeyToTitle(const QString& key);
// "Saturday - March  5, 2005": search results.
QString DateKeyToLongText(const QString& key);
// "March  5, 2005": export file names.
QString DateKeyToText(const QString& key);
