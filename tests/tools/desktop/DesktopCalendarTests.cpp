/*
 * Tests the desktop calendar window: the step function that rolls its height between 26 and 244
 * pixels, where a window that is off screen gets placed, and the form itself, driven by mouse
 * events and by direct handler calls. The fixture fills the form's Services with lambdas. Some
 * record into log, sounds and menuAt, and others answer from the mainVisible, pagesClose and
 * autoSlideUp flags. Each test sets flags, acts, advances the manual clock to run timers, and then
 * checks size, position, opacity and the recorded calls. Message boxes go to ScriptedDialogs,
 * whose shown list the closing tests count.
 */
#include "tools/DesktopCalendarUnit.h"

#include "pages/CalendarUnit.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Components.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/PaintBox.h"
#include "platform/ui/Timer.h"
#include "support/ManualClock.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// One 1024×768 screen at the origin. SetUp reports it as the only screen, so the home place is
// (711, 0).
const QRect kScreen(0, 0, 1024, 768);

// From 26 to kRolledDownHeight, 43 steps of 5 reach 26 + 215 = 241, and a clamped step of 3
// reaches 244, for 44 steps in all. The way up begins 244 → 239 and also takes 44 steps. A height
// already at its target stays put.
TEST(RollSteps, FortyThreeStepsOfFiveAndALastOfThree) {
    std::vector<int> down{26};
    while (down.back() != qb::kRolledDownHeight) {
        down.push_back(qb::NextRollHeight(down.back(), qb::kRolledDownHeight));
    }
    ASSERT_EQ(down.size(), 45u);  // the start and 44 steps
    EXPECT_EQ(down[43], 241);
    EXPECT_EQ(down[44], 244);
    std::vector<int> up{244};
    while (up.back() != qb::kRolledUpHeight) {
        up.push_back(qb::NextRollHeight(up.back(), qb::kRolledUpHeight));
    }
    EXPECT_EQ(up.size(), 45u);
    EXPECT_EQ(up[1], 239);
    EXPECT_EQ(qb::NextRollHeight(244, 244), 244);
}

// The window is 213×244. On one screen the fallback is the top right, 100 pixels in from the right
// edge: 1024 − 213 − 100 = 711, y 0. A place is kept if any part overlaps a screen, as at (1000,
// 700), where a 24×68 corner shows. With two screens, (3000, 0) goes to the right monitor's top
// right: 1024 + 1280 − 213 − 100 = 1991, and y −200.
TEST(Placing, KeptWhereAnyPartShowsElseTopRightOfTheNearestScreen) {
    const QRect right(1024, -200, 1280, 1024);  // a second monitor, higher up
    struct Case {
        QPoint at;
        std::vector<QRect> screens;
        QPoint expected;
    };
    const Case cases[] = {
        {{3000, 0}, {kScreen}, {711, 0}},       // beyond the right edge
        {{100, 5000}, {kScreen}, {711, 0}},     // beyond the bottom
        {{-400, -400}, {kScreen}, {711, 0}},    // above and left of it
        {{1000, 700}, {kScreen}, {1000, 700}},  // mostly off, but a corner shows
        {{1500, -150}, {kScreen, right}, {1500, -150}},
        {{3000, 0}, {kScreen, right}, {1024 + 1280 - 213 - 100, -200}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qb::PlaceOnScreens(QRect(c.at, QSize(213, 244)), c.screens), c.expected)
            << c.at.x() << "," << c.at.y();
    }
}

class DesktopCalendarTest : public ::testing::Test {
  protected:
    // The dialogs are installed before the form is made, and every service is set before any test
    // shows the window. SetAlpha(230) sets the resting opacity that a roll switches off and then
    // restores.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        qb::setDialogs(&boxes);
        form = std::make_unique<TDesktopCalendarForm>();
        qb::DesktopCalendarServices& s = form->Services;
        s.mainWindowVisible = [this] { return mainVisible; };
        s.closePagesForExit = [this] {
            log.push_back("pages");
            return pagesClose;
        };
        s.writeExitKeys = [this] { log.push_back("keys"); };
        s.endProgram = [this] { log.push_back("end"); };
        s.autoSlideUp = [this] { return autoSlideUp; };
        s.playSound = [this](const QString& name) { sounds.push_back(name); };
        s.showMenu = [this](const QPoint& at) { menuAt.push_back(at); };
        s.previousMonth = [this] { log.push_back("previous"); };
        s.nextMonth = [this] { log.push_back("next"); };
        s.screens = [] { return std::vector<QRect>{kScreen}; };
        form->SetAlpha(230);
    }

    // The form is destroyed while the scripted dialogs are still installed; only then is the
    // dialog pointer cleared.
    void TearDown() override {
        form.reset();
        qb::setDialogs(nullptr);
    }

    QString iniPath() const { return folder.filePath(QStringLiteral("Marlowick.ini")); }

    // A left press and then a release at (8, 8) inside the image, with the release holding no
    // buttons, as a real click would.
    void click(qb::ImageControl* image) {
        const QPointF at(8, 8);
        QMouseEvent press(QEvent::MouseButtonPress, at, image->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(image, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, image->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(image, &release);
    }

    // A mouse event on the title strip at a screen point.
    void strip(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
               const QPoint& global) {
        // Maps the screen point into PaintBox2's own coordinates, so a drag can be described in
        // screen points while the event carries both.
        const QPointF local = form->PaintBox2->mapFromGlobal(QPointF(global));
        QMouseEvent event(type, local, QPointF(global), button, held, Qt::NoModifier);
        QApplication::sendEvent(form->PaintBox2, &event);
    }

    // A buttonless move over Shape2, the month area. The idle test uses it to put off the
    // automatic roll-up.
    void moveOverMonth() {
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 200), QPointF(5, 200), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form->Shape2, &move);
    }

    // Folder for the settings path. Several tests check that no file ever appears in it.
    QTemporaryDir folder;
    // Tests advance this clock to drive the roll and idle timers.
    qb::ManualClock clock;
    qb::ScriptedDialogs boxes;
    std::unique_ptr<TDesktopCalendarForm> form;
    std::vector<std::string> log;
    std::vector<QString> sounds;
    std::vector<QPoint> menuAt;
    // Answers for the mainWindowVisible, closePagesForExit and autoSlideUp services.
    bool mainVisible = true;
    bool pagesClose = true;
    bool autoSlideUp = true;
};

TEST_F(DesktopCalendarTest, RollsUpAndDownInAboutSevenTenthsOfASecondWithItsSound) {
    form->show();
    EXPECT_EQ(form->size(), QSize(213, 244));
    EXPECT_EQ(form->FrontRollImage(), form->UpImage);

    click(form->FrontRollImage());
    EXPECT_EQ(sounds, std::vector<QString>{QStringLiteral("START")});
    EXPECT_TRUE(form->Rolling());
    EXPECT_DOUBLE_EQ(form->windowOpacity(), 1.0);  // no blending while the height changes
    clock.advance(qb::kRollIntervalMs * 10);
    EXPECT_EQ(form->height(), 244 - 50);
    clock.advance(qb::kRollIntervalMs * 34);
    EXPECT_EQ(form->height(), 26);
    EXPECT_FALSE(form->Rolling());
    EXPECT_EQ(form->FrontRollImage(), form->DownImage);
    EXPECT_NEAR(form->windowOpacity(), 230 / 255.0, 0.01);
    // The full roll of 44 intervals must last between 600 and 800 ms.
    EXPECT_GE(44 * qb::kRollIntervalMs, 600);
    EXPECT_LE(44 * qb::kRollIntervalMs, 800);

    // The same place again: the image now in front rolls the window down.
    click(form->FrontRollImage());
    clock.advance(qb::kRollIntervalMs * 44);
    EXPECT_EQ(form->height(), 244);
    EXPECT_EQ(form->FrontRollImage(), form->UpImage);
    EXPECT_EQ(sounds.size(), 2u);

    // Towards the height it has: the sound, and nothing more.
    form->DownImageClick();
    EXPECT_EQ(sounds.size(), 3u);
    EXPECT_FALSE(form->Rolling());
    EXPECT_EQ(form->height(), 244);
}

// Four intervals up give 244 − 20 = 224. DownImageClick reverses from there, so the next interval
// gives 229, and three more steps reach 244 within the following 10.
TEST_F(DesktopCalendarTest, ANewRollTakesOverAndAClosedWindowNeverStaysHalfRolled) {
    form->show();
    form->UpImageClick();
    clock.advance(qb::kRollIntervalMs * 4);
    ASSERT_EQ(form->height(), 224);
    form->DownImageClick();  // back down from where it is, not up first
    clock.advance(qb::kRollIntervalMs);
    EXPECT_EQ(form->height(), 229);
    clock.advance(qb::kRollIntervalMs * 10);
    EXPECT_EQ(form->height(), 244);
    EXPECT_FALSE(form->Rolling());

    form->UpImageClick();
    clock.advance(qb::kRollIntervalMs * 3);
    // Closing mid-roll stops the timer and snaps to the finished rolled-up state: height 26,
    // DownImage in front, resting opacity. The extra 1000 ms shows that no timer keeps running.
    form->CloseImageClick();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->Rolling());
    EXPECT_EQ(form->height(), 26);
    EXPECT_EQ(form->FrontRollImage(), form->DownImage);
    EXPECT_NEAR(form->windowOpacity(), 230 / 255.0, 0.01);
    clock.advance(1000);
    EXPECT_EQ(form->height(), 26);
}

// Deactivation always starts AutoSlideUpTimer. It has stopped by 30 s, and with the option off
// nothing rolls and nothing sounds.
TEST_F(DesktopCalendarTest, IdleRollUpOnlyWithTheOptionAndEveryMoveOverTheMonthPutsItOff) {
    form->show();
    autoSlideUp = false;
    form->FormDeactivate();
    EXPECT_TRUE(form->AutoSlideUpTimer->isEnabled());
    clock.advance(30000);
    EXPECT_FALSE(form->AutoSlideUpTimer->isEnabled());
    EXPECT_EQ(form->height(), 244);
    EXPECT_TRUE(sounds.empty());

    autoSlideUp = true;
    form->FormDeactivate();
    clock.advance(20000);
    // The countdown still ends by 30 s from the first start. A restart here would move it to 50 s,
    // and the roll would not be done when the height is checked.
    form->FormDeactivate();  // a countdown under way is not started again
    clock.advance(10000);
    clock.advance(qb::kRollIntervalMs * 44);
    EXPECT_EQ(form->height(), 26);
    EXPECT_EQ(sounds, std::vector<QString>{QStringLiteral("START")});

    form->DownImageClick();
    clock.advance(qb::kRollIntervalMs * 44);
    form->FormDeactivate();
    // One move every 20 s, each before a 30 s countdown runs out, keeps the window down for 100 s.
    // Once the moves stop, 30 s plus a full roll bring it to 26.
    for (int i = 0; i < 5; ++i) {
        clock.advance(20000);
        moveOverMonth();
    }
    EXPECT_EQ(form->height(), 244);
    clock.advance(30000 + qb::kRollIntervalMs * 44);
    EXPECT_EQ(form->height(), 26);

    // Hidden, the countdown stops.
    form->DownImageClick();
    clock.advance(qb::kRollIntervalMs * 44);
    form->FormDeactivate();
    // Hiding the window stops the countdown.
    form->hide();
    EXPECT_FALSE(form->AutoSlideUpTimer->isEnabled());
}

// A right-button drag leaves (300, 200) unchanged. A left drag of (40, 30) in screen points moves
// the window to (340, 230). A double click sends it home to (711, 0) on the fixture's screen.
TEST_F(DesktopCalendarTest, DraggedByTheTitleStripWithTheLeftButtonOnlyAndDoubleClickGoesHome) {
    form->show();
    form->move(300, 200);
    const QPoint grab = form->PaintBox2->mapToGlobal(QPoint(100, 10));
    strip(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, grab);
    strip(QEvent::MouseMove, Qt::NoButton, Qt::RightButton, grab + QPoint(40, 30));
    strip(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, grab + QPoint(40, 30));
    EXPECT_EQ(form->pos(), QPoint(300, 200));

    strip(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, grab);
    strip(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, grab + QPoint(40, 30));
    strip(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, grab + QPoint(40, 30));
    EXPECT_EQ(form->pos(), QPoint(340, 230));

    strip(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, grab);
    EXPECT_EQ(form->pos(), QPoint(711, 0));
}

// Close and show keep both place and roll, and no ini file is written. A fresh form ignores Left,
// Top and RolledUp in the settings file: it places itself when constructed and shows at the full
// 244 height.
TEST_F(DesktopCalendarTest, PlaceAndRollStateLastTheRunAndAreKeptInNoFile) {
    mainVisible = true;
    form->show();
    form->move(120, 90);
    form->UpImageClick();
    clock.advance(qb::kRollIntervalMs * 44);
    ASSERT_EQ(form->height(), 26);
    form->CloseImageClick();
    form->show();
    EXPECT_EQ(form->pos(), QPoint(120, 90));
    EXPECT_EQ(form->height(), 26);
    EXPECT_FALSE(QFile::exists(iniPath()));

    // The next run starts at the top right, rolled down, whatever a settings file holds.
    {
        qb::IniFile ini(iniPath());
        ini.writeInteger(QStringLiteral("DesktopCalendar"), QStringLiteral("Left"), 120);
        ini.writeInteger(QStringLiteral("DesktopCalendar"), QStringLiteral("Top"), 90);
        ini.writeBool(QStringLiteral("DesktopCalendar"), QStringLiteral("RolledUp"), true);
    }
    TDesktopCalendarForm again;
    const QPoint home = again.pos();  // the top right, placed when the window is made
    ASSERT_NE(home, QPoint(120, 90));
    // Copying Services reuses the fixture's lambdas, so the new form answers from the same flags.
    again.Services = form->Services;
    again.show();
    EXPECT_EQ(again.pos(), home);
    EXPECT_EQ(again.height(), 244);
}

// Close only ends the program when the main window is hidden and every page agrees to close. Exit
// keys are written between those two steps.
TEST_F(DesktopCalendarTest, RoadsOfClosing) {
    struct Case {
        bool mainVisible;
        bool pagesClose;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {true, true, {}},                         // the program goes on with the main window
        {false, true, {"pages", "keys", "end"}},  // every page saved, keys written, the end
        {false, false, {"pages"}},                // a page kept: the program goes on
    };
    // The same form is shown and closed for each case, and log is cleared first, so each case sees
    // only its own calls.
    for (const Case& c : cases) {
        log.clear();
        mainVisible = c.mainVisible;
        pagesClose = c.pagesClose;
        form->show();
        form->CloseImageClick();
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(log, c.log);
    }
    // None of these roads shows a message box.
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(QFile::exists(iniPath()));  // nothing moved: no file is touched
}

// The writeExitKeys service throws IniWriteError. One box is shown and endProgram still runs. The
// log has no "keys" entry because the throwing lambda replaces the recording one.
TEST_F(DesktopCalendarTest, AFailedWriteAtTheEndIsShownOnceAndTheProgramStillEnds) {
    form->Services.writeExitKeys = [] { throw qb::IniWriteError(QStringLiteral("/x.ini")); };
    mainVisible = false;
    form->show();
    form->move(50, 50);
    form->CloseImageClick();
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"pages", "end"}));
}

// A press and release on MenuLabel opens the menu once, at Panel13's local point (2, 26), that is
// 5 + 16 + 5 below its top. MenuLabel must not fill its background.
TEST_F(DesktopCalendarTest, TitleStripMenuAndMonthLabelsCallTheProgram) {
    form->show();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form->MenuLabel, &press);
    QApplication::sendEvent(form->MenuLabel, &release);
    ASSERT_EQ(menuAt.size(), 1u);
    EXPECT_EQ(menuAt[0], form->Panel13->mapToGlobal(QPoint(2, 5 + 16 + 5)));
    EXPECT_FALSE(form->MenuLabel->autoFillBackground());

    QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    // Month labels act on a press alone, with any button: a right press gives previous, and a left
    // press with no release gives next.
    QApplication::sendEvent(form->PrevMonthLabel, &right);  // any button
    QApplication::sendEvent(form->NextMonthLabel, &press);
    EXPECT_EQ(log, (std::vector<std::string>{"previous", "next"}));

    // MinimizeImageClick sets the minimized window state.
    form->MinimizeImageClick();
    EXPECT_TRUE(form->windowState() & Qt::WindowMinimized);
}

// monthDays answers only for key 200503, with ";05;". The test looks up day 5's label by name and
// expects its click to send 20050305 to showDay.
TEST_F(DesktopCalendarTest, TheMonthIsTheCalendarsOwnAndItsDaysLieOverTheMonthShape) {
    std::vector<QString> shown;
    qb::CalendarServices services;
    services.monthDays = [](const QString& key) {
        return key == QStringLiteral("200503") ? QStringLiteral(";05;") : QString();
    };
    services.showDay = [&shown](const QString& key) { shown.push_back(key); };
    qb::CalendarUnit calendars(services);
    qb::CalendarPanels panels;
    panels.desktopWindow = form.get();
    panels.desktopPanel = form->CalendarPanel1;
    panels.desktopPaintBox = form->CalendarPaintBox1;
    calendars.setPanels(panels);

    // While the desktop window is hidden, RefreshCalendars builds no day labels on its panel.
    calendars.RefreshCalendars();  // hidden: nothing is built
    EXPECT_EQ(qb::findComponent<QLabel>(form->CalendarPanel1, u"Day5Label"), nullptr);

    form->show();
    calendars.RefreshCalendars();
    auto* day = qb::findComponent<QLabel>(form->CalendarPanel1, u"Day5Label");
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(qb::findComponent<QLabel>(form->CalendarPanel1, u"MonthLabel")->text(),
              QStringLiteral("March 2005"));
    EXPECT_NE(qb::findComponent<QWidget>(form->CalendarPanel1, u"DayShape0"), nullptr);
    // Labels in front of the shape, the shape in front of the shading.
    const QPoint centre = day->geometry().center();
    EXPECT_EQ(form->CalendarPanel1->childAt(centre), day);
    EXPECT_EQ(form->CalendarPanel1->childAt(QPoint(5, 215)), form->Shape2);
    EXPECT_EQ(form->CalendarPanel1->childAt(form->PrevMonthLabel->geometry().center()),
              form->PrevMonthLabel);

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // A press alone on the day label is enough for it to call showDay.
    QApplication::sendEvent(day, &press);
    EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("20050305")});
}

}  // namespace
