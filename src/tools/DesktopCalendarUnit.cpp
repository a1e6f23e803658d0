/*
 * A frameless tool window that stays on top: a title strip with a menu label and minimize, roll
 * and close pictures, over a shaded month panel with previous and next labels. It rolls between
 * the strip's height and its full height one step per RollTimer tick, and it slides up by itself
 * after losing the focus when Services.autoSlideUp says so. Its place is kept on the available
 * screens: top right of the first one at creation and on a strip double click, and again when a
 * show finds its frame on no screen. Work beyond the window, such as the menu, the month changes,
 * sounds, colours and ending the program, goes through optional callbacks in Services, an absent
 * one meaning a default or nothing. Mouse input reaches it through eventFilter on the strip, the
 * outline shape and the labels.
 */
#include "tools/DesktopCalendarUnit.h"

#include "pages/CalendarUnit.h"
#include "pages/ShadeUnit.h"
#include "platform/ui/Components.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/PaintBox.h"
#include "platform/ui/Timer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>

TDesktopCalendarForm* DesktopCalendarForm = nullptr;

namespace qb {

// Moves by kRollStep towards target and never past it: a height one step or less away lands
// exactly on target, and a height equal to target stays there, which ends the roll.
int NextRollHeight(int height, int target) {
    if (height < target) {
        return std::min(height + kRollStep, target);
    }
    return std::max(height - kRollStep, target);
}

QPoint TopRightPlace(const QRect& available, int windowWidth) {
    // The window's right edge sits 100 pixels in from the area's right edge, at the area's top: in
    // an area at (0, 0) that is 1920 wide, a 200-wide window goes to (1620, 0).
    return {available.x() + available.width() - windowWidth - 100, available.y()};
}

// Keeps the frame's place when it overlaps any screen; otherwise moves it to the top right of the
// screen with the smallest gap. An empty list keeps the place.
QPoint PlaceOnScreens(const QRect& frame, const std::vector<QRect>& available) {
    if (available.empty()) {
        return frame.topLeft();
    }
    const QRect* nearest = &available.front();
    // Starts above any real gap, so the first screen always becomes the nearest; ties keep the
    // earlier screen, since the test is strictly less.
    long long best = LLONG_MAX;
    for (const QRect& screen : available) {
        if (screen.intersects(frame)) {
            return frame.topLeft();
        }
        // The gap between the two rectangles, squared.
        const long long dx =
            std::max({0, screen.left() - frame.right(), frame.left() - screen.right()});
        const long long dy =
            std::max({0, screen.top() - frame.bottom(), frame.top() - screen.bottom()});
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = &screen;
        }
    }
    return TopRightPlace(*nearest, frame.width());
}

}  // namespace qb

namespace {

// The colours used when Services gives none.
constexpr qb::TColor kDefaultBackground = 0x00914A28;
constexpr qb::TColor kDefaultHighlight = 0x00E1AF97;

// The label's background is not filled until hoverLabel turns it on, so the shaded panel shows
// through behind the white text.
QLabel* newLabel(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

// Starts a picture of the title strip: a dark rounded square, painted in white from then on.
void beginPicture(QPainter& painter, QPixmap& picture) {
    // Clears the pixmap first so that the corners outside the rounded square stay transparent.
    picture.fill(Qt::transparent);
    painter.begin(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x40, 0x40, 0x40, 0xC0));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    painter.setBrush(Qt::white);
}

QPixmap minimizePicture() {
    QPixmap picture(16, 16);
    QPainter painter;
    beginPicture(painter, picture);
    painter.drawRect(QRectF(4, 10, 8, 2));
    painter.end();
    return picture;
}

// An arrow head pointing down (down = true) or up.
QPixmap arrowPicture(bool down) {
    QPixmap picture(16, 16);
    QPainter painter;
    beginPicture(painter, picture);
    // Down: base at y 5.5 and tip at y 11; up: the same triangle mirrored, base at 10.5 and tip at
    // 5.
    const QPointF head[] = {
        {3.5, down ? 5.5 : 10.5}, {12.5, down ? 5.5 : 10.5}, {8.0, down ? 11.0 : 5.0}};
    painter.drawPolygon(head, 3);
    painter.end();
    return picture;
}

// A shape with a clear brush: an outline only, everything inside shows through.
class OutlineShape : public QWidget {
  public:
    // Mouse tracking sends moves without a button held; eventFilter turns them into
    // Shape2MouseMove.
    explicit OutlineShape(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }
    QColor pen;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(pen);
        // Width and height less one keep the right and bottom lines inside the widget.
        painter.drawRect(0, 0, width() - 1, height() - 1);
    }
};

}  // namespace

// Width is fixed and height is bounded by the rolled-up and rolled-down heights; the window starts
// rolled down. The month panel is built before the strip, the timers after both, and FormCreate
// runs last because placeTopRight reads the final width.
TDesktopCalendarForm::TDesktopCalendarForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("DesktopCalendarForm"));
    setWindowTitle(QStringLiteral("Desktop Calendar"));
    setFont(qb::calendarFont(8));
    setMinimumSize(qb::kDesktopCalendarWidth, qb::kRolledUpHeight);
    setMaximumSize(qb::kDesktopCalendarWidth, qb::kRolledDownHeight);
    resize(qb::kDesktopCalendarWidth, qb::kRolledDownHeight);

    buildMonthPanel();
    buildTitleStrip();

    AutoSlideUpTimer = new qb::Timer(this, qb::kAutoSlideUpMs);
    AutoSlideUpTimer->setObjectName(QStringLiteral("AutoSlideUpTimer"));
    AutoSlideUpTimer->setOnTimer([this] { AutoSlideUpTimerTimer(); });
    RollTimer = new qb::Timer(this, qb::kRollIntervalMs);
    RollTimer->setObjectName(QStringLiteral("RollTimer"));
    RollTimer->setOnTimer([this] { RollTimerTimer(); });
    FormCreate();
}

TDesktopCalendarForm::~TDesktopCalendarForm() = default;

void TDesktopCalendarForm::buildTitleStrip() {
    Panel13 = new QWidget(this);
    Panel13->setObjectName(QStringLiteral("Panel13"));
    Panel13->setGeometry(0, 0, qb::kDesktopCalendarWidth, qb::kRolledUpHeight);
    PaintBox2 = new qb::PaintBox(Panel13);
    PaintBox2->setObjectName(QStringLiteral("PaintBox2"));
    PaintBox2->setGeometry(Panel13->rect());
    qb::setHint(PaintBox2, QStringLiteral("ShadeBarred"));
    qb::setTag(PaintBox2, 55);
    // The base colour is read at every paint, so a changed colour shows at the next repaint.
    PaintBox2->setOnPaint([this](qb::PaintBox& box, QPainter& canvas) {
        const qb::TColor base =
            Services.backgroundColor ? Services.backgroundColor() : kDefaultBackground;
        ShadePaintBox(canvas, {box.width(), box.height(), qb::hint(&box), qb::tag(&box)},
                      ShadeTint::TitleStrip(qb::colorToRGB(base)));
    });
    // Routes the strip's mouse events to titleStripMouse, for dragging and the double click.
    PaintBox2->installEventFilter(this);

    MenuLabel = newLabel(Panel13, "MenuLabel", QStringLiteral("Menu"), QRect(4, 5, 45, 16));
    MenuLabel->setCursor(Qt::PointingHandCursor);
    MenuLabel->installEventFilter(this);

    const auto image = [this](const char* name, int left, const QString& hint,
                              const QPixmap& picture) {
        auto* control = new qb::ImageControl(Panel13);
        control->setObjectName(QString::fromLatin1(name));
        control->move(left, 4);
        control->setPicture(picture);
        qb::setHint(control, hint);
        control->setToolTip(hint);
        // The pressed look: one pixel right and down while a button is held.
        control->onMouseDown = [control] { control->move(control->pos() + QPoint(1, 1)); };
        control->onMouseUp = [control] { control->move(control->pos() - QPoint(1, 1)); };
        return control;
    };
    // DownImage and UpImage share left 170, so only the front one is seen and clicked; finishRoll
    // raises the one for the next command.
    MinimizeImage = image("MinimizeImage", 150, QStringLiteral("Minimize"), minimizePicture());
    DownImage = image("DownImage", 170, QStringLiteral("Slide Calendar Down"), arrowPicture(true));
    UpImage = image("UpImage", 170, QStringLiteral("Slide Calendar Up"), arrowPicture(false));
    CloseImage = image("CloseImage", 190, QStringLiteral("Close/Exit"), qb::closeImagePicture());
    MinimizeImage->onClick = [this] { MinimizeImageClick(); };
    DownImage->onClick = [this] { DownImageClick(); };
    UpImage->onClick = [this] { UpImageClick(); };
    CloseImage->onClick = [this] { CloseImageClick(); };
    // The window starts rolled down, so the next command is Up.
    UpImage->raise();  // over DownImage at the start
}

void TDesktopCalendarForm::buildMonthPanel() {
    CalendarPanel1 = new QWidget(this);
    CalendarPanel1->setObjectName(QStringLiteral("CalendarPanel1"));
    CalendarPanel1->setGeometry(0, qb::kRolledUpHeight, qb::kDesktopCalendarWidth, 224);
    CalendarPaintBox1 = new qb::PaintBox(CalendarPanel1);
    CalendarPaintBox1->setObjectName(QStringLiteral("CalendarPaintBox1"));
    CalendarPaintBox1->setGeometry(CalendarPanel1->rect());
    qb::setHint(CalendarPaintBox1, QStringLiteral("ShadeLeftToRight"));
    qb::setTag(CalendarPaintBox1, 40);
    CalendarPaintBox1->setOnPaint([this](qb::PaintBox& box, QPainter& canvas) {
        const qb::TColor base =
            Services.backgroundColor ? Services.backgroundColor() : kDefaultBackground;
        ShadePaintBox(canvas, {box.width(), box.height(), qb::hint(&box), qb::tag(&box)},
                      qb::colorToRGB(base));
    });

    // A later sibling lies above an earlier one: the outline lies over the paint box, and the
    // labels made after it lie over the outline.
    auto* shape = new OutlineShape(CalendarPanel1);
    shape->setObjectName(QStringLiteral("Shape2"));
    shape->setGeometry(CalendarPanel1->rect());
    shape->pen = qb::toQColor(qb::clBackground);
    // Mouse moves over the outline restart the slide-up countdown (Shape2MouseMove).
    shape->installEventFilter(this);
    Shape2 = shape;

    // Made after the shape, so that they lie over it and take their own clicks.
    QFont bold = qb::calendarFont(8);
    bold.setBold(true);
    PrevMonthLabel =
        newLabel(CalendarPanel1, "PrevMonthLabel", QStringLiteral("<"), QRect(8, 6, 20, 20));
    NextMonthLabel =
        newLabel(CalendarPanel1, "NextMonthLabel", QStringLiteral(">"), QRect(186, 6, 20, 20));
    for (QLabel* label : {PrevMonthLabel, NextMonthLabel}) {
        label->setFont(bold);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
    }
    qb::setHint(PrevMonthLabel, QStringLiteral(" Previous month. "));
    PrevMonthLabel->setToolTip(qb::hint(PrevMonthLabel));
    qb::setHint(NextMonthLabel, QStringLiteral(" Next month. "));
    NextMonthLabel->setToolTip(qb::hint(NextMonthLabel));
}

// --- Place ---------------------------------------------------------------------------------

std::vector<QRect> TDesktopCalendarForm::screens() const {
    // When Services.screens is set, the list comes from it alone and the system's screens are not
    // read.
    if (Services.screens) {
        return Services.screens();
    }
    // The primary screen first: the window's home lies on it.
    std::vector<QRect> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) {
        areas.push_back(primary->availableGeometry());
    }
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary) {
            areas.push_back(screen->availableGeometry());
        }
    }
    return areas;
}

void TDesktopCalendarForm::placeTopRight() {
    const std::vector<QRect> areas = screens();
    // With no screen known, a 1024 by 768 area at the origin stands in, so the window still gets a
    // place.
    move(qb::TopRightPlace(areas.empty() ? QRect(0, 0, 1024, 768) : areas.front(), width()));
}

void TDesktopCalendarForm::FormCreate() {
    placeTopRight();
}

// The frame tested keeps the rolled-down height whatever the current height, so a rolled-up window
// is judged by the place of the whole calendar.
void TDesktopCalendarForm::FormShow() {
    // Showing again keeps the place and the roll state of this run. A place on no screen (a
    // monitor unplugged, a screen made smaller) comes back to the top right; any place that shows
    // some of the window stays.
    move(qb::PlaceOnScreens(QRect(pos(), QSize(width(), qb::kRolledDownHeight)), screens()));
}

void TDesktopCalendarForm::PaintBox2DblClick() {
    placeTopRight();
}

// --- Roll ----------------------------------------------------------------------------------

bool TDesktopCalendarForm::Rolling() const {
    // The roll lasts as long as RollTimer is enabled; finishRoll is what turns it off.
    return RollTimer->isEnabled();
}

qb::ImageControl* TDesktopCalendarForm::FrontRollImage() const {
    // Of two siblings, the one later in the child list lies in front.
    const QObjectList& children = Panel13->children();
    // raise() moves a widget to the end of its parent's child list, so this tells which picture
    // finishRoll or the start raised last.
    return children.indexOf(UpImage) > children.indexOf(DownImage) ? UpImage : DownImage;
}

void TDesktopCalendarForm::SetAlpha(int alpha) {
    // During a roll the window stays opaque; finishRoll applies the stored alpha_ when the roll
    // ends.
    alpha_ = std::clamp(alpha, 0, 255);
    if (!Rolling()) {
        setWindowOpacity(alpha_ / 255.0);
    }
}

// Plays the START sound at every command, even when the window is already at the target.
void TDesktopCalendarForm::rollTo(int target) {
    if (Services.playSound) {
        Services.playSound(QStringLiteral("START"));
    }
    // A new command takes over a roll under way: the window turns towards the new target.
    rollTarget_ = target;
    // Already at the target: finishRoll stops any roll under way and raises the right picture
    // without starting the timer.
    if (height() == target) {
        finishRoll();
        return;
    }
    setWindowOpacity(1.0);  // no blending while the height changes
    RollTimer->setEnabled(true);
}

void TDesktopCalendarForm::RollTimerTimer() {
    // One step per tick; the tick that reaches the target ends the roll.
    const int next = qb::NextRollHeight(height(), rollTarget_);
    resize(width(), next);
    if (next == rollTarget_) {
        finishRoll();
    }
}

void TDesktopCalendarForm::finishRoll() {
    RollTimer->setEnabled(false);
    // The height can fall short of the target when FormHide ends a roll early; this sets it at
    // once.
    if (height() != rollTarget_) {
        resize(width(), rollTarget_);
    }
    // The chosen opacity comes back, and the picture for the opposite command is raised: Up once
    // rolled down, Down otherwise.
    setWindowOpacity(alpha_ / 255.0);
    (rollTarget_ == qb::kRolledDownHeight ? UpImage : DownImage)->raise();
}

void TDesktopCalendarForm::DownImageClick() {
    rollTo(qb::kRolledDownHeight);
}

void TDesktopCalendarForm::UpImageClick() {
    rollTo(qb::kRolledUpHeight);
}

void TDesktopCalendarForm::AutoSlideUpTimerTimer() {
    // Each countdown fires once: the timer turns itself off, and only FormDeactivate or a mouse
    // move over the panel starts it again.
    AutoSlideUpTimer->setEnabled(false);
    // The setting is asked at firing time; with no callback the window never slides up by itself.
    if (Services.autoSlideUp && Services.autoSlideUp()) {
        UpImageClick();
    }
}

void TDesktopCalendarForm::FormDeactivate() {
    AutoSlideUpTimer->setEnabled(true);  // a countdown under way goes on
}

void TDesktopCalendarForm::Shape2MouseMove() {
    if (Services.autoSlideUp && Services.autoSlideUp()) {
        // Turning it off first makes the countdown start over, whereas enabling alone keeps one
        // under way going.
        AutoSlideUpTimer->setEnabled(false);
        AutoSlideUpTimer->setEnabled(true);
    }
}

// --- Commands ------------------------------------------------------------------------------

void TDesktopCalendarForm::MenuLabelClick() {
    if (Services.showMenu) {
        // The menu opens 2 pixels in from the strip's left and 5 pixels below the menu label, in
        // global coordinates.
        Services.showMenu(
            Panel13->mapToGlobal(QPoint(2, MenuLabel->y() + MenuLabel->height() + 5)));
    }
    hoverLabel(MenuLabel, false);
}

void TDesktopCalendarForm::PrevMonthLabelMouseDown() {
    if (Services.previousMonth) {
        Services.previousMonth();
    }
}

void TDesktopCalendarForm::NextMonthLabelMouseDown() {
    if (Services.nextMonth) {
        Services.nextMonth();
    }
}

void TDesktopCalendarForm::MinimizeImageClick() {
    // Only the minimized flag is added; the other state flags stay as they were.
    setWindowState(windowState() | Qt::WindowMinimized);
}

void TDesktopCalendarForm::ShowRestored() {
    show();
    // show() alone leaves a minimized window minimized, so the flag is cleared after it; raise()
    // then brings it to the front.
    if (windowState() & Qt::WindowMinimized) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    raise();
}

// The window always hides. The program ends only when Services.mainWindowVisible exists and
// reports the main window hidden, and closePagesForExit, when set, agrees; without
// mainWindowVisible closing only hides.
void TDesktopCalendarForm::CloseImageClick() {
    hide();
    bool ending = Services.mainWindowVisible && !Services.mainWindowVisible();
    // A page whose text could not be saved keeps the program running, with that page in view.
    if (ending && Services.closePagesForExit && !Services.closePagesForExit()) {
        ending = false;
    }
    // A file that cannot be written is reported once, and the program still ends.
    qb::runGuarded([&] {
        if (ending && Services.writeExitKeys) {
            Services.writeExitKeys();
        }
    });
    if (ending && Services.endProgram) {
        Services.endProgram();
    }
}

void TDesktopCalendarForm::FormHide() {
    // No slide-up fires while the window is hidden.
    AutoSlideUpTimer->setEnabled(false);
    // A roll under way ends at its target: the window never stays half rolled.
    if (Rolling()) {
        finishRoll();
    }
}

// --- Events --------------------------------------------------------------------------------

void TDesktopCalendarForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    qb::runGuarded([this] { FormShow(); });
}

void TDesktopCalendarForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    qb::runGuarded([this] { FormHide(); });
}

void TDesktopCalendarForm::closeEvent(QCloseEvent* event) {
    // Closing only hides: the window lives until the program ends.
    event->ignore();
    qb::runGuarded([this] { CloseImageClick(); });
}

void TDesktopCalendarForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only the loss of activation while shown starts the countdown; gaining the focus does nothing
    // here.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow()) {
        qb::runGuarded([this] { FormDeactivate(); });
    }
}

// On, the label's background takes the highlight colour and is filled; off, only the filling
// stops, and the colour is set anew at the next hover.
void TDesktopCalendarForm::hoverLabel(QLabel* label, bool on) {
    if (on) {
        QPalette palette = label->palette();
        palette.setColor(
            QPalette::Window,
            qb::toQColor(Services.highlightColor ? Services.highlightColor() : kDefaultHighlight));
        label->setPalette(palette);
    }
    label->setAutoFillBackground(on);
}

void TDesktopCalendarForm::PaintBox2MouseDown(const QMouseEvent& mouse) {
    // The drag itself starts at the first real move (see titleStripMouse).
    if (mouse.button() == Qt::LeftButton) {
        dragState_ = DragState::Pressed;
        // The grab point's distance from the window's corner, kept so that the window follows the
        // mouse without jumping.
        dragOffset_ = mouse.globalPosition().toPoint() - pos();
    }
}

// Swallows all four mouse events of the strip and leaves every other event to the caller. Dragging
// goes from None to Pressed on a left press, on the first real move to None when the window
// manager takes the move or ByHand when it cannot, and back to None on the left release.
bool TDesktopCalendarForm::titleStripMouse(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            qb::runGuarded([this] { PaintBox2DblClick(); });
            return true;
        case QEvent::MouseButtonPress:
            PaintBox2MouseDown(*static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Moves with the left button up, or with no press seen on the strip, are swallowed
            // without moving the window.
            if (!(mouse->buttons() & Qt::LeftButton) || dragState_ == DragState::None) {
                return true;
            }
            const QPoint to = mouse->globalPosition().toPoint() - dragOffset_;
            if (dragState_ == DragState::Pressed) {
                // The window manager moves the window once the mouse really moves (so that a
                // double click still reaches the strip); where it cannot, the window follows
                // the mouse by hand until the button is released.
                if ((to - pos()).manhattanLength() < QApplication::startDragDistance()) {
                    return true;
                }
                if (windowHandle() && windowHandle()->startSystemMove()) {
                    // The window manager now owns the move, so nothing is moved by hand until the
                    // next press.
                    dragState_ = DragState::None;
                    return true;
                }
                dragState_ = DragState::ByHand;
            }
            move(to);
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                dragState_ = DragState::None;
            }
            return true;
        default:
            return false;
    }
}

bool TDesktopCalendarForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PaintBox2) {
        // Strip events that titleStripMouse does not take go on to the base filter.
        return titleStripMouse(event) || QWidget::eventFilter(watched, event);
    }
    if (watched == Shape2 && event->type() == QEvent::MouseMove) {
        qb::runGuarded([this] { Shape2MouseMove(); });
        // Returning false lets the shape still receive its own move.
        return false;
    }
    auto* label = qobject_cast<QLabel*>(watched);
    // Every other watched object skips this switch and reaches the base filter.
    if (label && (label == MenuLabel || label == PrevMonthLabel || label == NextMonthLabel)) {
        switch (event->type()) {
            case QEvent::Enter:
                hoverLabel(label, true);
                break;
            case QEvent::Leave:
                hoverLabel(label, false);
                break;
            case QEvent::MouseButtonPress:
                qb::runGuarded([this, label] {
                    if (label == PrevMonthLabel) {
                        PrevMonthLabelMouseDown();
                    } else if (label == NextMonthLabel) {
                        NextMonthLabelMouseDown();
                    }
                });
                // Presses on all three labels are swallowed; the month labels act on the press,
                // the menu label only at its release.
                return true;
            case QEvent::MouseButtonRelease:
                // The menu opens only when the left button is released over the label, as a
                // button's click does; releasing elsewhere cancels it.
                if (label == MenuLabel &&
                    static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                    label->rect().contains(
                        static_cast<QMouseEvent*>(event)->position().toPoint())) {
                    qb::runGuarded([this] { MenuLabelClick(); });
                }
                return true;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
