/*
 * Computes the layout of a month calendar without touching any widget: "year, month, day" keys,
 * the grid cell of each day, and which extra month panels fit a given height. LayoutMonth places
 * the days on a seven-column grid whose first column is Sunday, and uses MakeDateKey and
 * DaysListHasDay on every cell to give it its key and its marked flag. PlanExtraMonthPanels works
 * on heights alone.
 */
#include "pages/CalendarLayout.h"

#include "program/DayKeys.h"

namespace {

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

}  // namespace

// A day of 0 takes the date's own day; any other day is used in the date's month. The year is not
// padded, so only a four-digit year gives an eight-character key.
QString MakeDateKey(int day, const QDate& date) {
    const int d = day == 0 ? date.day() : day;
    return QString::number(date.year()) + twoDigits(date.month()) + twoDigits(d);
}

namespace qb {

int WeekdayLabelLeft(int left, int k) {
    return left + kCellPitch * k;
}

const std::array<QString, 7>& WeekdayInitials() {
    static const std::array<QString, 7> initials = {
        QStringLiteral("Su"), QStringLiteral("Mo"), QStringLiteral("Tu"), QStringLiteral("We"),
        QStringLiteral("Th"), QStringLiteral("Fr"), QStringLiteral("Sa")};
    return initials;
}

// Each day in the list must stand between two semicolons: ";05;12;" finds days 5 and 12, and an
// entry lacking a semicolon on either side is not found.
bool DaysListHasDay(const QString& days, int day) {
    return days.contains(QLatin1Char(';') + twoDigits(day) + QLatin1Char(';'));
}

MonthLayout LayoutMonth(const QDate& date, const QDate& today, const QString& days) {
    MonthLayout layout;
    const QDate first(date.year(), date.month(), 1);
    layout.caption = MonthNames[date.month()] + QLatin1Char(' ') + QString::number(date.year());
    // The first six characters are the year and month, the key that the month's day list is
    // fetched by.
    layout.monthKey = MakeDateKey(1, date).left(6);
    // The remainder turns Sunday into 0, so column 0 is Sunday, matching WeekdayInitials.
    layout.firstWeekday = first.dayOfWeek() % 7;  // Qt counts Monday 1 .. Sunday 7
    layout.dayCount = first.daysInMonth();
    const bool todayInMonth = today.year() == date.year() && today.month() == date.month();
    layout.days.reserve(static_cast<std::size_t>(layout.dayCount));
    for (int d = 1; d <= layout.dayCount; ++d) {
        DayCell cell;
        cell.day = d;
        // Cells count from the first row's Sunday: in a month whose first day is a Wednesday (3),
        // day 10 is cell 12, which is column 5 of row 1.
        cell.cell = layout.firstWeekday + d - 1;
        cell.left = kFirstCellLeft + kCellPitch * (cell.cell % 7);
        cell.top = kFirstRowTop + kCellPitch * (cell.cell / 7) - kLabelRaise;
        cell.key = MakeDateKey(d, date);
        // A today in another month or year marks no cell.
        cell.today = todayInMonth && today.day() == d;
        cell.marked = DaysListHasDay(days, d);
        layout.days.push_back(cell);
    }
    return layout;
}

// Entry i plans the month i + 1 after the first. A panel now 0 high gets kExtraMonthPanelHeight
// and is to be built; one with a height keeps it and is not rebuilt. Entries the height does not
// reach keep the values that plan{} gave them.
std::array<ExtraMonthPanel, 3> PlanExtraMonthPanels(int panelHeight,
                                                    const std::array<int, 3>& heights) {
    std::array<ExtraMonthPanel, 3> plan{};
    const auto show = [&](std::size_t i) {
        plan[i] = heights[i] == 0 ? ExtraMonthPanel{kExtraMonthPanelHeight, true}
                                  : ExtraMonthPanel{heights[i], false};
    };
    // The thresholds nest: a month is shown only when every month above it is shown.
    if (panelHeight < kSecondMonthHeight) {
        return plan;
    }
    show(0);
    if (panelHeight < kThirdMonthHeight) {
        return plan;
    }
    show(1);
    if (panelHeight >= kFourthMonthHeight) {
        show(2);
    }
    return plan;
}

}  // namespace qb
