/*
 * Converts between QDate and eight-digit day keys, and builds the English date texts from a key.
 * Every text routine goes through datePartsOf, which reads the key with DateKeyToDate and then
 * picks names from the three tables, so a bad key raises EConvertError there as well. Both
 * directions keep keys to the years 1000 to 9999.
 */
#include "program/DayKeys.h"

const QString DayNames[8] = {
    QString(),
    QStringLiteral("Sunday"),
    QStringLiteral("Monday"),
    QStringLiteral("Tuesday"),
    QStringLiteral("Wednesday"),
    QStringLiteral("Thursday"),
    QStringLiteral("Friday"),
    QStringLiteral("Saturday"),
};

const QString MonthNames[13] = {
    QString(),
    QStringLiteral("January"),
    QStringLiteral("February"),
    QStringLiteral("March"),
    QStringLiteral("April"),
    QStringLiteral("May"),
    QStringLiteral("June"),
    QStringLiteral("July"),
    QStringLiteral("August"),
    QStringLiteral("September"),
    QStringLiteral("October"),
    QStringLiteral("November"),
    QStringLiteral("December"),
};

// Days below 10 get a leading space so that every day text is two characters wide, which gives the
// double space in "March  5".
const QString DayTexts[32] = {
    QString(),
    QStringLiteral(" 1"),
    QStringLiteral(" 2"),
    QStringLiteral(" 3"),
    QStringLiteral(" 4"),
    QStringLiteral(" 5"),
    QStringLiteral(" 6"),
    QStringLiteral(" 7"),
    QStringLiteral(" 8"),
    QStringLiteral(" 9"),
    QStringLiteral("10"),
    QStringLiteral("11"),
    QStringLiteral("12"),
    QStringLiteral("13"),
    QStringLiteral("14"),
    QStringLiteral("15"),
    QStringLiteral("16"),
    QStringLiteral("17"),
    QStringLiteral("18"),
    QStringLiteral("19"),
    QStringLiteral("20"),
    QStringLiteral("21"),
    QStringLiteral("22"),
    QStringLiteral("23"),
    QStringLiteral("24"),
    QStringLiteral("25"),
    QStringLiteral("26"),
    QStringLiteral("27"),
    QStringLiteral("28"),
    QStringLiteral("29"),
    QStringLiteral("30"),
    QStringLiteral("31"),
};

namespace {

struct DateParts {
    QString monthName;
    QString dayText;
    QString weekday;
    QString year;
};

// Reads the key with DateKeyToDate, so an invalid key raises EConvertError before any table is
// indexed; the month, day and weekday it yields always fall inside the tables' ranges.
DateParts datePartsOf(const QString& key) {
    QDate date = DateKeyToDate(key);
    // QDate counts Monday as 1 and Sunday as 7; the name table counts from Sunday.
    int weekday = date.dayOfWeek() % 7 + 1;
    // For "20050305": month 3 gives "March", day 5 gives " 5", and Saturday (dayOfWeek 6) becomes
    // 6 % 7 + 1 = 7, "Saturday"; Sunday (7) becomes 7 % 7 + 1 = 1.
    return {MonthNames[date.month()], DayTexts[date.day()], DayNames[weekday],
            QString::number(date.year())};
}

}  // namespace

QString DateToKey(const QDate& date) {
    // Only four-digit years keep the key at eight characters; 2005-03-05 gives "2005" + "03" +
    // "05" = "20050305".
    if (!date.isValid() || date.year() < 1000 || date.year() > 9999) {
        throw EConvertError("The date has no day key: " + date.toString(Qt::ISODate).toStdString());
    }
    return QString::number(date.year()) +
           QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0')) +
           QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
}

QDate DateKeyToDate(const QString& key) {
    // A key of any other length stays rejected even when it is all digits, since the loop can only
    // keep digits false; an empty key fails here too.
    bool digits = key.size() == 8;
    for (QChar c : key) {
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    }
    QDate date;
    if (digits) {
        date = QDate(key.left(4).toInt(), key.mid(4, 2).toInt(), key.mid(6, 2).toInt());
    }
    // A key that failed the digits test leaves date default-constructed and invalid, so this one
    // test covers it, an impossible date such as month 13, and a year such as "0999".
    if (!date.isValid() || date.year() < 1000) {
        throw EConvertError("'" + key.toStdString() + "' is not a valid date");
    }
    return date;
}

QString DateKeyToTitle(const QString& key) {
    DateParts p = datePartsOf(key);
    return p.monthName + QLatin1Char(' ') + p.dayText + QStringLiteral(", ") + p.year +
           QStringLiteral(" - ") + p.weekday;
}

QString DateKeyToLongText(const QString& key) {
    DateParts p = datePartsOf(key);
    return p.weekday + QStringLiteral(" - ") + p.monthName + QLatin1Char(' ') + p.dayText +
           QStringLiteral(", ") + p.year;
}

QString DateKeyToText(const QString& key) {
    DateParts p = datePartsOf(key);
    return p.monthName + QLatin1Char(' ') + p.dayText + QStringLiteral(", ") + p.year;
}
