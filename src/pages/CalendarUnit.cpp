/*
 * Builds and refreshes month calendars out of QLabel day cells, with a rectangle mark behind each
 * day that has an entry, and turns hover and clicks on those labels into highlighting and opening
 * a day page. Everything outside the widgets comes through CalendarServices callbacks, which the
 * constructor completes with defaults before any other member runs. Building goes from
 * RefreshCalendars or CalendarPanelResize through buildAndLower to BuildMonthCalendar, which takes
 * its positions from LayoutMonth. A click on a day label passes through eventFilter and showDay to
 * services_.showDay, which is OpenDayPage unless the caller gave another.
 */
#include "pages/CalendarUnit.h"

#include "pages/ShadeUnit.h"
#include "platform/core/Clock.h"
#include "platform/ui/Components.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "program/DayKeys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>

#include <memory>
#include <stdexcept>
#include <utility>

namespace qb {
namespace {

constexpr int kNoPaintTag = 999;  // keeps a control out of the menu painter's hands
// Set on a month panel after its first build, so that its weekday initials are created only once.
constexpr int kBuiltTag = 1;

QColor labelTextColor(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

void setLabelTextColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

void makeTransparent(QLabel* label) {
    label->setAutoFillBackground(false);
}

// Only direct children count, so a label of the same name inside a nested widget is never reused
// by mistake.
QLabel* ownLabel(QWidget* panel, const QString& name) {
    return panel->findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
}

// A control's own Visible flag: set even while its window has not been shown yet.
bool visibleFlag(const QWidget* widget) {
    if (!widget) {
        return false;
    }
    const QWidget* parent = widget->parentWidget();
    // isVisibleTo tells whether the widget would show once its parent does; a widget without a
    // parent falls back to isVisible.
    return parent ? widget->isVisibleTo(parent) : widget->isVisible();
}

void setPanelHeight(QWidget* panel, int height) {
    // A fixed height pins both the minimum and the maximum, so no layout can stretch the panel
    // back.
    panel->setFixedHeight(height);
    panel->resize(panel->width(), height);  // read back at once, before any layout runs
}

// A missing panel counts as 0 high, which RefreshCalendars takes as a hidden month and
// PlanExtraMonthPanels as one to build.
int panelHeight(const QWidget* panel) {
    return panel ? panel->height() : 0;
}

// Eight ASCII digits are not enough: the date must also exist, so month 13 or day 31 of a 30-day
// month fails at isValid.
bool isDayKey(const QString& key) {
    if (key.size() != 8) {
        return false;
    }
    for (const QChar c : key) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return QDate(key.left(4).toInt(), key.mid(4, 2).toInt(), key.mid(6, 2).toInt()).isValid();
}

// The app folder is joined without a separator, so it must end in one for the result to be its
// subfolder Pictures/YYYY/MM/DD/.
QString dayPictureFolder(const QString& appFolder, const QString& key) {
    return appFolder + QStringLiteral("Pictures/") + key.left(4) + QLatin1Char('/') +
           key.mid(4, 2) + QLatin1Char('/') + key.mid(6, 2) + QLatin1Char('/');
}

// Only callbacks left empty are given defaults. showDay is filled in by the constructor, while
// locateEntry, insertEntry and openEntryPage get none, and OpenDayPage returns false without them.
void fillDefaults(CalendarServices& s) {
    if (!s.monthDays) {
        s.monthDays = [](const QString&) { return QString(); };
    }
    if (!s.colors) {
        s.colors = [] { return CalendarColors{}; };
    }
    if (!s.appFolder) {
        s.appFolder = [] { return QString(); };
    }
    if (!s.today) {
        s.today = [] { return clock().today(); };
    }
    // The getter and setter are replaced together even when only one is missing, so that both
    // always work on the same date.
    if (!s.calendarDate || !s.setCalendarDate) {
        // Both lambdas hold the shared date, so a date set through one is the date the other
        // returns, for as long as either lives.
        auto shown = std::make_shared<QDate>(clock().today());
        s.calendarDate = [shown] { return *shown; };
        s.setCalendarDate = [shown](const QDate& date) { *shown = date; };
    }
    if (!s.ctrlHeld) {
        s.ctrlHeld = [] {
            return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
        };
    }
    if (!s.useCtrlKey) {
        s.useCtrlKey = [] { return false; };
    }
    if (!s.closeTab) {
        s.closeTab = [] {};
    }
    if (!s.markMonthDay) {
        s.markMonthDay = [](const QString&) {};
    }
    if (!s.applyNewDayFont) {
        s.applyNewDayFont = [] {};
    }
    if (!s.processEvents) {
        s.processEvents = [] { QCoreApplication::processEvents(); };
    }
}

}  // namespace

// --- Fonts ---------------------------------------------------------------------------------

QFont calendarFont(int pointSize) {
    // The condensed face keeps two digits inside a 24-pixel cell.
    return qb::layoutFont(pointSize);
}

// --- The entry mark ------------------------------------------------------------------------

CalendarShape::CalendarShape(QWidget* parent) : QWidget(parent) {
    // The day label in front takes the clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CalendarShape::setPenColor(const QColor& color) {
    pen_ = color;
    update();
}

void CalendarShape::setHatch(const QColor& color) {
    hatch_ = color;
    hatched_ = true;
    update();
}

// Drawing to width - 1 and height - 1 keeps the pen's right and bottom edges inside the widget.
void CalendarShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(pen_);
    // Hatch brushes leave the background between their lines untouched.
    painter.setBrush(hatched_ ? QBrush(hatch_, Qt::BDiagPattern) : QBrush(Qt::NoBrush));
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

// --- Hover look ----------------------------------------------------------------------------

void DayLabelMouseEnter(QLabel* label, const CalendarColors& colors) {
    // Hovering inverts the label: a highlight-coloured background behind text in the background
    // colour.
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, toQColor(colors.highlight));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    // Today's label is drawn in lime by BuildMonthCalendar, so it keeps its text colour and stays
    // recognisable under the pointer.
    if (labelTextColor(label) != toQColor(clLime)) {
        setLabelTextColor(label, toQColor(colors.background));
    }
}

void DayLabelMouseLeave(QLabel* label, const CalendarColors& colors) {
    // Leaving restores the highlight text colour except on today's label, then drops the filled
    // background again.
    if (labelTextColor(label) != toQColor(clLime)) {
        setLabelTextColor(label, toQColor(colors.highlight));
    }
    makeTransparent(label);
}

// --- The calendars -------------------------------------------------------------------------

CalendarUnit::CalendarUnit(CalendarServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    // This must run first: from here on, every service but the three entry callbacks can be called
    // without a check.
    fillDefaults(services_);
    // A caller's own showDay is kept; only an empty one opens day pages through this unit.
    if (!services_.showDay) {
        services_.showDay = [this](const QString& key) { OpenDayPage(key); };
    }
}

// An existing MonthLabel is reused and only given a new geometry, look and text, so rebuilding a
// panel adds no labels; the no-paint tag is set once, when the label is created.
QLabel* CalendarUnit::CreateMonthLabel(QWidget* panel, const QDate& date) {
    QLabel* label = ownLabel(panel, QStringLiteral("MonthLabel"));
    if (!label) {
        label = new QLabel(panel);
        label->setObjectName(QStringLiteral("MonthLabel"));
        setTag(label, kNoPaintTag);
    }
    const CaptionGeometry g;
    label->setGeometry(g.left, g.top, g.width, g.height);
    QFont font = panel->font();
    font.setPointSize(10);
    label->setFont(font);
    setLabelTextColor(label, toQColor(services_.colors().backgroundFont));
    label->setAlignment(Qt::AlignCenter);
    makeTransparent(label);
    label->setText(MonthNames[date.month()] + QLatin1Char(' ') + QString::number(date.year()));
    label->show();
    return label;
}

// Each call makes seven new, unnamed labels, so a second call on the same panel would stack
// duplicates; BuildMonthCalendar calls this only while the panel's tag is still 0.
void CalendarUnit::CreateDayNameLabels(QWidget* panel, int top, int left) {
    const QFont font = calendarFont(8);
    const int height = QFontMetrics(font).height();
    const QColor color = toQColor(services_.colors().backgroundFont);
    for (int k = 0; k < 7; ++k) {
        auto* label = new QLabel(WeekdayInitials()[static_cast<std::size_t>(k)], panel);
        setTag(label, kNoPaintTag);
        label->setFont(font);
        setLabelTextColor(label, color);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setGeometry(WeekdayLabelLeft(left, k), top, 20, height);
        label->show();
    }
}

// Labels are found again by the name Day<n>Label, so each day number has at most one label per
// panel. A new label gets this unit as its event filter, which is how hover and clicks reach it,
// and it is left hidden until BuildMonthCalendar shows it.
QLabel* CalendarUnit::dayLabel(QWidget* panel, int day) {
    const QString name = QStringLiteral("Day%1Label").arg(day);
    QLabel* label = ownLabel(panel, name);
    if (label) {
        return label;
    }
    label = new QLabel(panel);
    label->setObjectName(name);
    label->setText(QString::number(day));
    setTag(label, kNoPaintTag);
    label->setAlignment(Qt::AlignCenter);
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    return label;
}

void CalendarUnit::BuildMonthCalendar(QWidget* panel, const QDate& date) {
    const CalendarColors colors = services_.colors();
    const QColor hatch = toQColor(ShadeTint::PictureDayHatch(colors.highlight));

    // The old marks are deleted from DayShape0 upward, stopping at the first number not found;
    // this finds them all only because each build numbers its marks from 0 without a gap.
    for (int n = 0; n <= kMaxDayNumber; ++n) {
        QWidget* old = panel->findChild<CalendarShape*>(QStringLiteral("DayShape%1").arg(n),
                                                        Qt::FindDirectChildrenOnly);
        if (!old) {
            break;
        }
        delete old;
    }

    CreateMonthLabel(panel, date);
    // The month's day list is fetched by its six-character year-and-month key.
    const MonthLayout layout =
        LayoutMonth(date, services_.today(), services_.monthDays(MakeDateKey(1, date).left(6)));
    // Tag 0 means the panel was never built, so this is the only point where the weekday initials
    // are made.
    if (tag(panel) == 0) {
        CreateDayNameLabels(panel, kWeekdayTop, kFirstCellLeft);
    }

    const QFont regular = calendarFont(8);
    QFont bold = regular;
    bold.setBold(true);
    const QString appFolder = services_.appFolder();
    // Numbers the marks from 0 in day order, as the deletion loop above expects on the next build.
    int counter = 0;
    for (const DayCell& cell : layout.days) {
        QLabel* label = dayLabel(panel, cell.day);
        label->setGeometry(cell.left, cell.top, kCellSize, kCellSize);
        setHint(label, cell.key);
        // Today is bold and lime; every other day is regular, in the highlight colour.
        label->setFont(cell.today ? bold : regular);
        setLabelTextColor(label, toQColor(cell.today ? clLime : colors.highlight));
        makeTransparent(label);
        label->show();

        if (!cell.marked) {
            continue;
        }
        auto* mark = new CalendarShape(panel);
        mark->setObjectName(QStringLiteral("DayShape%1").arg(counter++));
        setHint(mark, cell.key);
        setTag(mark, kNoPaintTag);
        mark->setGeometry(cell.left, cell.top, kCellSize, kCellSize);
        mark->setPenColor(toQColor(colors.highlight));
        // The hatch shows that the day has a picture folder; without one, the mark is an outline
        // only.
        if (QFileInfo(dayPictureFolder(appFolder, cell.key)).isDir()) {
            mark->setHatch(hatch);
        }
        mark->show();
        // Sends the mark to the back of its siblings; the paint box lowered after the build ends
        // up behind it.
        mark->lower();
    }
    // Labels for days 29 to 31 left from a longer month are hidden rather than deleted, so
    // dayLabel can reuse them later.
    for (int d = layout.dayCount + 1; d <= kMaxDayNumber; ++d) {
        if (QLabel* label = ownLabel(panel, QStringLiteral("Day%1Label").arg(d))) {
            label->hide();
        }
    }
    setTag(panel, kBuiltTag);
}

// The paint box is lowered only after the build, so that it lies behind every mark the build has
// just made.
void CalendarUnit::buildAndLower(QWidget* panel, QWidget* paintBox, const QDate& date) {
    if (!panel) {
        return;
    }
    BuildMonthCalendar(panel, date);
    // The marks stand in front of the shading, the labels in front of the marks.
    if (paintBox) {
        paintBox->lower();
    }
}

void CalendarUnit::RefreshCalendars() {
    const QDate shown = services_.calendarDate();
    // visibleFlag lets the calendars be built before their window is first shown.
    if (visibleFlag(panels_.calendarPanel)) {
        buildAndLower(panels_.monthPanels[0], panels_.paintBoxes[0], shown);
        // Panel k shows the month k after the shown date, and only when it has a height, that is,
        // when CalendarPanelResize gave it room.
        for (std::size_t k = 1; k < 4; ++k) {
            if (panelHeight(panels_.monthPanels[k]) > 0) {
                buildAndLower(panels_.monthPanels[k], panels_.paintBoxes[k],
                              shown.addMonths(static_cast<int>(k)));
            }
        }
    }
    // The desktop calendar always shows the same month as the first panel, and is rebuilt only
    // while its window is visible.
    if (panels_.desktopWindow && panels_.desktopWindow->isVisible()) {
        buildAndLower(panels_.desktopPanel, panels_.desktopPaintBox, shown);
    }
}

void CalendarUnit::CalendarPanelResize() {
    if (!panels_.calendarPanel) {
        return;
    }
    const int h = panels_.calendarPanel->height();
    if (panels_.backgroundPaintBox) {
        panels_.backgroundPaintBox->resize(panels_.backgroundPaintBox->width(), h);
    }
    // The current heights of the three extra panels tell the plan which of them are still
    // collapsed.
    const std::array<int, 3> heights = {panelHeight(panels_.monthPanels[1]),
                                        panelHeight(panels_.monthPanels[2]),
                                        panelHeight(panels_.monthPanels[3])};
    const auto plan = PlanExtraMonthPanels(h, heights);
    for (std::size_t i = 0; i < plan.size(); ++i) {
        QWidget* panel = panels_.monthPanels[i + 1];
        if (!panel) {
            continue;
        }
        // Building follows the fixed height, so that the panel already has its size when the
        // calendar is drawn into it.
        if (plan[i].build) {
            setPanelHeight(panel, plan[i].height);
            buildAndLower(panel, panels_.paintBoxes[i + 1],
                          services_.calendarDate().addMonths(static_cast<int>(i + 1)));
            // Lets pending events, painting among them, run before the next month is built.
            services_.processEvents();
        } else if (plan[i].height == 0) {
            setPanelHeight(panel, 0);
        }
    }
}

void CalendarUnit::NextMonthActionExecute() {
    // addMonths moves a day missing from the new month back to that month's last day.
    services_.setCalendarDate(services_.calendarDate().addMonths(1));
    RefreshCalendars();
}

void CalendarUnit::PreviousMonthActionExecute() {
    services_.setCalendarDate(services_.calendarDate().addMonths(-1));
    RefreshCalendars();
}

void CalendarUnit::GoToTodayActionExecute() {
    // Day 0 takes today's own day into the key.
    services_.showDay(MakeDateKey(0, services_.today()));
}

bool CalendarUnit::OpenDayPage(const QString& key) {
    // A key that names no day would leave a row that no calendar shows: refuse it before the
    // selected page is closed.
    if (!isDayKey(key)) {
        // Throws before any service runs; showDay is the path that keeps this from leaving through
        // the event loop.
        throw std::invalid_argument(
            QStringLiteral("'%1' is not a valid day key").arg(key).toStdString());
    }
    // Without any one of the three entry callbacks no page can be opened, so nothing is changed at
    // all.
    if (!services_.locateEntry || !services_.insertEntry || !services_.openEntryPage) {
        return false;
    }
    // With the Ctrl option on, holding Ctrl keeps the current tab beside the new page; by default
    // useCtrlKey is false, and no tab is closed here.
    if (!services_.ctrlHeld() && services_.useCtrlKey()) {
        services_.closeTab();
    }
    if (services_.locateEntry(key)) {
        services_.openEntryPage(key);
        return true;
    }
    services_.insertEntry(key);
    // The day is marked and the calendars rebuilt before the page opens, so the new mark is
    // already showing.
    services_.markMonthDay(key);
    RefreshCalendars();
    // A store that cannot find the row it has just written must not make a second one.
    if (!services_.locateEntry(key)) {
        return false;
    }
    services_.openEntryPage(key);
    services_.applyNewDayFont();
    return true;
}

void CalendarUnit::DayLabelMouseEnter(QLabel* label) {
    // The colours are fetched on every event, so a colour change shows at the next hover.
    qb::DayLabelMouseEnter(label, services_.colors());
}

void CalendarUnit::DayLabelMouseLeave(QLabel* label) {
    qb::DayLabelMouseLeave(label, services_.colors());
}

void CalendarUnit::DayLabelMouseDown(QLabel* label) {
    // The hint holds the day key that BuildMonthCalendar set on the label.
    showDay(hint(label));
}

void CalendarUnit::showDay(const QString& key) {
    // An error must not leave through the event loop: show it and go on.
    runGuarded([&] { services_.showDay(key); });
}

// Only day labels have this filter installed, by dayLabel, so every label seen here is a day cell.
bool CalendarUnit::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    if (!label) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::Enter:
            DayLabelMouseEnter(label);
            break;
        case QEvent::Leave:
            DayLabelMouseLeave(label);
            break;
        case QEvent::MouseButtonPress:
            DayLabelMouseDown(label);
            // The press is consumed so that the label itself never handles it; the enter and leave
            // events go on to the base filter.
            return true;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace qb
