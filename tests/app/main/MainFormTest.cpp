/*
 * Tests the program's main window with GoogleTest and Qt Test, from its pure rules for titles,
 * centring and hot keys to closing, start-up, toolbars, menus and idle action updates. The fixture
 * builds the main window, the options form and the desktop calendar form, publishes the latter two
 * through their global pointers, and only then calls ConnectProgramWindows. It also sends the
 * settings file into a temporary folder and gives the window a sound player. Tests drive the
 * window's slots directly and then check what was recorded: boxes in `boxes.shown`, sounds, hot
 * key registrations, page saves and the settings file. TearDown clears the globals before it
 * destroys the forms, so no global is left pointing at a freed form.
 */
#include "app/FrameWidgets.h"
#include "app/MainExtensionUnit.h"
#include "app/MainUnit.h"
#include "dialogs/OptionsUnit.h"
#include "dialogs/PasswordUnit.h"
#include "menupaint/FlatMenuManager.h"
#include "menupaint/FlatMenuPainter.h"
#include "pages/ShadeUnit.h"
#include "platform/core/Color.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Components.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/Timer.h"
#include "store/DatabaseUnit.h"
#include "support/FakeHotKeys.h"
#include "support/FakeSound.h"
#include "support/KeptPointer.h"
#include "support/ManualClock.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedUrlOpener.h"
#include "support/StandInOpener.h"
#include "tools/DesktopCalendarUnit.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <memory>
#include <stdexcept>
#include <utility>

namespace {

// An editor frame as the pages hold it: it counts its closing saves.
class FakeFrame : public QWidget {
    Q_OBJECT

  public:
    // `saves` points at the fixture's counter and is not owned; TearDown destroys the window and
    // its frames while that counter still exists.
    FakeFrame(QWidget* parent, int* saves) : QWidget(parent), saves_(saves) {}
    // Each call adds one save to the fixture's counter, so the count shows how many pages the
    // window closed with a save; Q_INVOKABLE also makes the method callable by name through Qt's
    // meta-object system.
    Q_INVOKABLE void SaveOnClose() { ++*saves_; }

  private:
    int* saves_;
};

// Member order matters for lifetimes, but TearDown resets `main` by hand before any member is
// destroyed, so the sound player and the save counter outlive the window that points at them.
class MainFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // The quit mark is global and several tests assert on it, so a mark left by an earlier
        // test is cleared first.
        qb::clearQuitRequest();
        main = std::make_unique<TMainForm>();
        FirstShow = false;  // the window's own start-up is tested on its own
        // Every settings read and write in a test goes to this path in the temporary folder; the
        // file does not exist at first, which lets tests check that a close wrote nothing.
        IniPath = folder.filePath(QStringLiteral("Marlowick.ini"));
        options = std::make_unique<TOptionsForm>();
        OptionsForm = options.get();
        desktop = std::make_unique<TDesktopCalendarForm>();
        DesktopCalendarForm = desktop.get();
        // This must come after OptionsForm and DesktopCalendarForm are set, so the window is
        // connected to this test's forms and not to stale ones.
        ConnectProgramWindows();
        // `sound` is a fixture member, so the pointer stays valid until TearDown resets `main`.
        main->SetSound(&sound);
    }

    void TearDown() override {
        // The globals are cleared before the forms they point at are destroyed, and the window
        // goes last, after the forms it may reach.
        DesktopCalendarForm = nullptr;
        OptionsForm = nullptr;
        desktop.reset();
        options.reset();
        main.reset();
        // Cleared again so a quit requested in this test cannot reach the next one.
        qb::clearQuitRequest();
    }

    // Adds an open page as the tabs area holds it; selected pages carry Tag 1 on their border.
    void addPage(int id, bool selected) {
        // Builds the tab and page shapes the window searches for: the tab goes under TabsPanel as
        // `TabPanel<id>` with Tag id, holding a paint box and a border, and the page goes under
        // PagesPanel as `PagePanel<id>` with Tag id, holding one FakeFrame; for example addPage(8,
        // true) gives TabPanel8 with a border tagged 1, and PagePanel8.
        auto* tab = new QWidget(main->TabsPanel);
        tab->setObjectName(QStringLiteral("TabPanel%1").arg(id));
        qb::setTag(tab, id);
        new QWidget(tab);  // paint box
        auto* border = new QWidget(tab);
        qb::setTag(border, selected ? 1 : 0);
        auto* page = new QWidget(main->PagesPanel);
        page->setObjectName(QStringLiteral("PagePanel%1").arg(id));
        qb::setTag(page, id);
        new FakeFrame(page, &saves);
        // The panel is shown here so a test can check that a real exit hides it again.
        main->MainPanel->show();
    }

    bool iniBool(const char* section, const char* key) const {
        // The default is true, so a missing key reads as true. EXPECT_FALSE passes only when the
        // key was really written as false, while EXPECT_TRUE also passes when the key is absent.
        return qb::IniFile(IniPath).readBool(QString::fromLatin1(section), QString::fromLatin1(key),
                                             true);
    }

    QTemporaryDir folder;
    // Collects the boxes shown during a test in `shown`, each with kind, title and text; tests
    // clear it between cases.
    qb::ScriptedDialogs boxes;
    qb::FakeSound sound;
    std::unique_ptr<TMainForm> main;
    std::unique_ptr<TOptionsForm> options;
    std::unique_ptr<TDesktopCalendarForm> desktop;
    // Counts SaveOnClose calls across every page added by addPage.
    int saves = 0;
};

// From the table, an empty title restores the full caption and gives the product name as the
// application title; any other title becomes "<product name>: <title>" as the caption and stands
// alone as the application title.
TEST(WindowTitleRule, EmptyTitleRestoresTheFullTitleElseProductNameFirst) {
    TMainForm main;
    struct Case {
        QString title;
        QString caption;
        QString applicationTitle;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("Quillbrook - The Marlowick"), QStringLiteral("Quillbrook")},
        {QStringLiteral("March  5, 2005 - Saturday"),
         QStringLiteral("Quillbrook: March  5, 2005 - Saturday"),
         QStringLiteral("March  5, 2005 - Saturday")},
        {QStringLiteral("Welcome"), QStringLiteral("Quillbrook: Welcome"),
         QStringLiteral("Welcome")},
    };
    for (const Case& c : cases) {
        // SetWindowTitle takes no window argument, yet the caption is read from the local `main`
        // built above.
        SetWindowTitle(c.title);
        EXPECT_EQ(main.windowTitle(), c.caption) << c.title.toStdString();
        EXPECT_EQ(qb::applicationTitle(), c.applicationTitle) << c.title.toStdString();
    }
}

// The x halves and y halves round half to even, and every expected y is 20 above its rounded half;
// for example, (1024 - 659) / 2 = 182.5 rounds to 182, which is expected as 162. A negative result
// is kept rather than clamped, as the last row shows.
TEST(Centring, HalvesRoundToTheEvenNeighbour) {
    struct Case {
        int screenW, screenH, windowW, windowH;
        QPoint expected;
    };
    const Case cases[] = {
        {1899, 1024, 876, 659, {512, 162}},  // 511.5 -> 512, 182.5 -> 182
        {1897, 1023, 876, 658, {510, 162}},  // 510.5 -> 510, 182.5 -> 182
        {1024, 768, 876, 659, {74, 34}},     // 74, 54.5 -> 54
        {1024, 768, 877, 660, {74, 34}},     // 73.5 -> 74, 54
        {800, 600, 876, 659, {-38, -50}},    // a window wider than the screen: -38, -29.5 -> -30
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CentredWindowPos(c.screenW, c.screenH, c.windowW, c.windowH), c.expected)
            << c.screenW << "x" << c.screenH;
    }
}

// A small screen or a large scale: the window and its minimum are larger than the screen's area.
TEST_F(MainFormTest, AMainWindowLargerThanTheScreenIsPlacedWhollyOnIt) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    // Both the minimum width and the size exceed the available area, so the start-up tick has to
    // shrink the minimums and move the frame before it can fit.
    main->setMinimumSize(area.width() + 200, 100);
    main->resize(area.width() + 400, area.height() + 300);
    // The start-up tick is where the window is expected to fit itself on the screen; the checks
    // then cover the whole frame, not only the client area.
    main->StartupTimerTimer();
    EXPECT_TRUE(area.contains(main->frameGeometry()))
        << main->frameGeometry().x() << "," << main->frameGeometry().y() << " "
        << main->frameGeometry().width() << "x" << main->frameGeometry().height();
    EXPECT_LE(main->minimumWidth(), area.width());
    EXPECT_LE(main->minimumHeight(), area.height());
}

TEST(HotKeyDecision, DesktopCalendarFirstThenTheMainWindow) {
    const Qt::WindowStates normal = Qt::WindowNoState;
    const Qt::WindowStates minimised = Qt::WindowMinimized;
    const Qt::WindowStates maximised = Qt::WindowMaximized;
    struct Case {
        int id;
        bool desktopVisible;
        Qt::WindowStates desktop;
        Qt::WindowStates main;
        HotKeyStep expected;
    };
    // Reading the rows: Today always brings today to the front. Hide/Show, with the desktop
    // calendar visible, minimises it when it is normal and restores it when it is minimised or
    // maximised. With the calendar hidden, a minimised or maximised main window is restored, and
    // otherwise the whole application is minimised. Ids 0 and 3 lead to no step.
    const Case cases[] = {
        {HotKeyToday, false, normal, minimised, HotKeyStep::TodayToFront},
        {HotKeyToday, true, normal, normal, HotKeyStep::TodayToFront},
        {HotKeyHideShow, true, normal, maximised, HotKeyStep::MinimizeDesktop},
        {HotKeyHideShow, true, minimised, normal, HotKeyStep::RestoreDesktop},
        {HotKeyHideShow, true, maximised, normal, HotKeyStep::RestoreDesktop},
        {HotKeyHideShow, false, minimised, normal, HotKeyStep::MinimizeApplication},
        {HotKeyHideShow, false, normal, minimised, HotKeyStep::RestoreMain},
        {HotKeyHideShow, false, normal, maximised, HotKeyStep::RestoreMain},
        {3, false, normal, normal, HotKeyStep::None},
        {0, true, normal, normal, HotKeyStep::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecideHotKey(c.id, c.desktopVisible, c.desktop, c.main), c.expected)
            << "id " << c.id << " desktop visible " << c.desktopVisible;
    }
}

TEST_F(MainFormTest, HotKeysTakenAreReportedAndTheOtherIsStillRegistered) {
    auto keys = std::make_unique<qb::FakeHotKeys>();
    // Marking Ctrl+Alt+T as taken makes its registration fail, which must give exactly one box
    // naming the keys and still register the Hide/Show key.
    keys->taken.push_back({Qt::ControlModifier | Qt::AltModifier, Qt::Key_T});
    // Ownership moves into the window on the next line; `fake` only keeps a view of that object to
    // read what was registered.
    qb::FakeHotKeys* fake = keys.get();
    main->RegisterHotKeys(std::move(keys));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, QStringLiteral("showMessage"));
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Unable to assign Ctrl-Alt-T as hotkey."));
    ASSERT_EQ(fake->registered.size(), 1u);
    EXPECT_EQ(fake->registered[0].first, HotKeyHideShow);

    auto both = std::make_unique<qb::FakeHotKeys>();
    both->taken = {{Qt::ControlModifier | Qt::AltModifier, Qt::Key_T},
                   {Qt::ControlModifier | Qt::AltModifier, Qt::Key_H}};
    boxes.shown.clear();
    main->RegisterHotKeys(std::move(both));
    // With both keys taken, one box comes per key, in the order T then H.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, QStringLiteral("Unable to assign Ctrl-Alt-H as hotkey."));
}

TEST_F(MainFormTest, WithoutGlobalHotKeysThereIsNoBox) {
    auto keys = std::make_unique<qb::FakeHotKeys>();
    // With `x11` false, registering is expected to show no box at all, even though nothing could
    // be registered.
    keys->x11 = false;
    main->RegisterHotKeys(std::move(keys));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MainFormTest, HotKeysActOnlyOnceStartUpHasFinished) {
    int today = 0;
    main->SetActionHandler(main->GoToTodayAction, [&] { ++today; });
    auto keys = std::make_unique<qb::FakeHotKeys>();
    qb::FakeHotKeys* fake = keys.get();
    main->RegisterHotKeys(std::move(keys));
    // The press succeeds both before and after start-up, so the difference in `today` comes from
    // the start-up state alone.
    ASSERT_TRUE(fake->press(HotKeyToday));
    EXPECT_EQ(today, 0);
    main->StartupTimerTimer();
    ASSERT_TRUE(fake->press(HotKeyToday));
    EXPECT_EQ(today, 1);
}

// With the desktop calendar hidden, one press minimises the program's shown windows and the next
// brings them back.
TEST_F(MainFormTest, HideShowHotKeyMinimisesTheProgramAndTheNextPressRestoresIt) {
    auto keys = std::make_unique<qb::FakeHotKeys>();
    qb::FakeHotKeys* fake = keys.get();
    main->RegisterHotKeys(std::move(keys));
    main->StartupTimerTimer();
    // A tool window stands for the program's other shown windows; both windows must minimise
    // together and come back together.
    QWidget tool(nullptr, Qt::Tool);
    main->show();
    tool.show();
    ASSERT_FALSE(desktop->isVisible());
    ASSERT_TRUE(fake->press(HotKeyHideShow));
    EXPECT_TRUE(main->windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(tool.windowState() & Qt::WindowMinimized);
    ASSERT_TRUE(fake->press(HotKeyHideShow));
    EXPECT_FALSE(main->windowState() & Qt::WindowMinimized);
    EXPECT_FALSE(tool.windowState() & Qt::WindowMinimized);
    // Hidden again so the window's state does not carry into the next test.
    main->hide();
}

TEST_F(MainFormTest, StatusNoticeIsClearedFiveSecondsAfterTheFirstNotice) {
    qb::ManualClock clock;
    // The window's timers were made before this clock: a fresh notice timer runs on it.
    main->StatusBarTimer->setEnabled(false);
    // Timeline on the manual clock: the first notice comes at 0 and the second at 3000. The text
    // is still there at 4999 and is gone at 5000, so the second notice did not restart the five
    // seconds. Once the notice is cleared, the timer is off.
    main->ShowStatus(QStringLiteral("Entry was Saved."));
    EXPECT_EQ(main->StatusText(), QStringLiteral("Entry was Saved."));
    clock.advance(3000);
    main->ShowStatus(QStringLiteral("Entry was Deleted."));
    EXPECT_EQ(main->StatusText(), QStringLiteral("Entry was Deleted."));
    clock.advance(1999);
    EXPECT_EQ(main->StatusText(), QStringLiteral("Entry was Deleted."));
    clock.advance(1);
    EXPECT_EQ(main->StatusText(), QString());
    EXPECT_FALSE(main->StatusBarTimer->isEnabled());
}

TEST_F(MainFormTest, HintsNeverReachTheStatusBar) {
    // A status tip would hide the notice while a menu item is highlighted.
    for (QAction* action : main->findChildren<QAction*>()) {
        EXPECT_TRUE(action->statusTip().isEmpty()) << action->objectName().toStdString();
    }
}

TEST_F(MainFormTest, SoundsPlayOnlyTheirOwnNamesAndOnlyWithTheOption) {
    struct Case {
        bool option;
        const char* name;
        bool plays;
    };
    // Names must match exactly: a lower-case name, a trailing space, an empty name and an unknown
    // name all play nothing, and with the option off even known names stay silent.
    const Case cases[] = {
        {true, "BALLOON", true},     {true, "START", true},     {true, "MINIMIZE", true},
        {true, "balloon", false},    {true, "START ", false},   {true, "", false},
        {true, "SystemExit", false}, {false, "BALLOON", false}, {false, "START", false},
    };
    for (const Case& c : cases) {
        sound.played.clear();
        // The option is read from the options form's checkbox at each call, so changing it between
        // calls takes effect at once.
        options->PlaySoundsCheckBox->setChecked(c.option);
        main->PlayProgramSound(QString::fromLatin1(c.name));
        EXPECT_EQ(sound.played.size(), c.plays ? 1u : 0u) << c.name << " option " << c.option;
    }
}

TEST_F(MainFormTest, UserGuideThatCannotBeOpenedShowsItsAddress) {
    // The address is built from WebSiteAddress, so the expected URL follows that constant.
    const QString address = WebSiteAddress + "index.php?GoTo=userguide";
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "a browser starts" : "no browser");
        // Declared inside the loop so each pass starts with an empty `opened` list.
        qb::ScriptedUrlOpener browser;
        browser.opens = opens;
        boxes.shown.clear();
        main->UserGuideActionExecute();
        EXPECT_EQ(browser.opened, std::vector<QUrl>{QUrl(address)});
        if (opens) {
            EXPECT_TRUE(boxes.shown.empty());
            continue;
        }
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].title, "User Guide");
        // When no browser opens, the box's text must end with a CRLF line break followed by the
        // address.
        EXPECT_TRUE(boxes.shown[0].text.endsWith("\r\n" + address));
    }
}

TEST_F(MainFormTest, UserGuideBoxComesWhenTheDesktopOpenerFailsHoweverLate) {
    struct Case {
        const char* name;
        QByteArray script;
        bool box;
    };
    // The first script sleeps and then exits with a non-zero status; the second exits with zero.
    const Case cases[] = {
        {"fails after 3 s", "sleep 3; exit 3", true},
        {"hands the address to a browser", "exit 0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The script first touches a file named `ran` beside itself, which proves it was started,
        // and then runs the case's commands.
        qb::StandInOpener path("touch \"$(dirname \"$0\")/ran\"; " + c.script);
        ASSERT_TRUE(path.written());
        boxes.shown.clear();
        int ticks = 0;
        QTimer ticker;
        // The ticker counts how often the event loop ran during the wait: at 100 ms per tick,
        // about 29 ticks fit in 2.9 s, so 20 leaves a margin.
        QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(100);
        QElapsedTimer clock;
        clock.start();
        main->UserGuideActionExecute();
        EXPECT_LT(clock.elapsed(), 1500);  // far below the opener's 3 s, even on a loaded machine
        EXPECT_TRUE(boxes.shown.empty());
        const QString ran = path.folder() + QStringLiteral("/ran");
        // qWaitFor runs the event loop while it polls, which gives the window the chance to notice
        // the opener's end.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(ran); }, 5000));
        if (!c.box) {
            // After a zero exit, half a second passes with the loop running, so a box that came
            // late would still be caught.
            QTest::qWait(500);
            EXPECT_TRUE(boxes.shown.empty());
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.shown.empty(); }, 10000));
        // The box must come only after the script's sleep, that is at least 2.9 s after the action
        // started.
        EXPECT_GE(clock.elapsed(), 2900);
        EXPECT_GE(ticks, 20);  // the window went on with its events while the opener ran
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].title, "User Guide");
    }
}

TEST_F(MainFormTest, RealExitClosesEveryPageByIdWritesTheKeysAndEnds) {
    // Three pages with the middle one selected: a real exit must save all three, not only the
    // selected one.
    addPage(1, false);
    addPage(2, true);
    addPage(3, false);
    // The documents panel starts shown, so one toggle turns it off, and the settings file must
    // then hold SideDocumentPanel as false.
    main->ExecuteAction(main->ToggleDocumentsPanelAction);
    // Turns the File toolbar off, which must be saved as Toolbars/File false while Tools stays
    // true.
    main->FileToolbarMenuItem->trigger();
    // A true result means a real exit. After it, no page is left, the main panel is hidden, the
    // title is back to FullTitle and the quit mark is set.
    EXPECT_TRUE(main->FormClose());
    EXPECT_EQ(saves, 3);
    EXPECT_EQ(main->PageCount(), 0);
    EXPECT_TRUE(main->MainPanel->isHidden());
    EXPECT_EQ(main->windowTitle(), FullTitle);
    EXPECT_TRUE(qb::quitRequested());
    EXPECT_TRUE(iniBool("General", "SideCalendarPanel"));
    EXPECT_FALSE(iniBool("General", "SideDocumentPanel"));
    EXPECT_TRUE(iniBool("General", "ToolBar"));
    EXPECT_FALSE(iniBool("Toolbars", "File"));
    EXPECT_TRUE(iniBool("Toolbars", "Tools"));
}

TEST_F(MainFormTest, ClosingWhileTheDesktopCalendarShowsOnlyHides) {
    struct Case {
        bool closeAllOpenPages;
        int savesExpected;
        int pagesLeft;
    };
    // When the desktop calendar shows, closing the main window only hides it, with no quit and no
    // settings file. The CloseAllOpenPages option decides whether the two pages are saved and
    // closed (2 saves, 0 left) or kept (0 saves, 2 left).
    for (const Case& c : {Case{false, 0, 2}, Case{true, 2, 0}}) {
        saves = 0;
        addPage(10, true);
        addPage(11, false);
        options->CloseAllOpenPagesCheckBox->setChecked(c.closeAllOpenPages);
        desktop->show();
        main->show();
        EXPECT_FALSE(main->FormClose());
        EXPECT_FALSE(main->isVisible());
        EXPECT_EQ(saves, c.savesExpected);
        EXPECT_EQ(main->PageCount(), c.pagesLeft);
        EXPECT_FALSE(qb::quitRequested());
        EXPECT_FALSE(QFile::exists(IniPath));
        // Clears any pages left over so the next case starts with none; the saves this makes are
        // dropped by the reset at the top of the loop.
        main->CloseAllPages();
    }
}

TEST_F(MainFormTest, ClosingTheDesktopCalendarWhileTheMainWindowIsHiddenEnds) {
    addPage(4, true);
    // Turns the side calendar panel off, which the settings file must then hold as
    // SideCalendarPanel false.
    main->ExecuteAction(main->ToggleCalendarPanelAction);
    desktop->show();
    // The calendar is moved and rolled up so there is place and roll state that could be written;
    // the key list below shows that none of it is.
    desktop->move(desktop->pos() + QPoint(-40, 30));
    desktop->UpImageClick();
    main->hide();
    main->DesktopPopupPopup();
    // With the main window hidden, the popup names its item Exit, and triggering it ends the whole
    // program.
    EXPECT_EQ(main->DesktopExitMenuItem->text(), QStringLiteral("Exit"));
    main->DesktopExitMenuItem->trigger();
    EXPECT_FALSE(desktop->isVisible());
    EXPECT_EQ(saves, 1);  // the page behind the hidden window is saved, not lost
    EXPECT_TRUE(qb::quitRequested());
    EXPECT_FALSE(iniBool("General", "SideCalendarPanel"));
    EXPECT_TRUE(iniBool("General", "SideDocumentPanel"));
    // The calendar's place and roll state are kept for this run only, in no file.
    QFile file(IniPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList names;
    // Collects the text before '=' on each line, so "ToolBar=1" gives "ToolBar", while a section
    // header has no '=' and is kept whole; blank lines are skipped.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QByteArray name = line.trimmed().split('=').front();
        if (!name.isEmpty()) {
            names << QString::fromLatin1(name);
        }
    }
    EXPECT_EQ(names.join(u' ').toStdString(),
              "[General] SideCalendarPanel SideDocumentPanel ToolBar");
}

TEST_F(MainFormTest, ClosingTheDesktopCalendarWhileTheMainWindowShowsGoesOn) {
    main->show();
    desktop->show();
    main->DesktopPopupPopup();
    // With the main window showing, the same item reads Close; closing the calendar then only
    // hides it, with no quit and no settings file.
    EXPECT_EQ(main->DesktopExitMenuItem->text(), QStringLiteral("Close"));
    desktop->CloseImageClick();
    EXPECT_FALSE(desktop->isVisible());
    EXPECT_FALSE(qb::quitRequested());
    EXPECT_FALSE(QFile::exists(IniPath));
}

TEST_F(MainFormTest, SettingsThatCannotBeWrittenAtExitAreReportedOnceAndTheProgramEnds) {
    // The folder does not exist, so writing the settings fails; the test expects one box, and the
    // exit still goes ahead.
    IniPath = folder.filePath(QStringLiteral("missing/folder/Marlowick.ini"));
    EXPECT_TRUE(main->FormClose());
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(qb::quitRequested());
}

TEST_F(MainFormTest, SettingsThatCannotBeWrittenAtTheDesktopCalendarsEndAreReportedOnce) {
    addPage(5, true);
    IniPath = folder.filePath(QStringLiteral("missing/folder/Marlowick.ini"));
    desktop->show();
    desktop->move(desktop->pos() + QPoint(-20, 30));  // its place is kept too
    main->hide();
    // Closing the calendar while the main window is hidden ends the program: the page is saved, a
    // failed write gives one box, and the quit still happens.
    desktop->CloseImageClick();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(qb::quitRequested());  // never both windows hidden with the program running
}

TEST_F(MainFormTest, StartUpStopsAtTheQuitMarkBeforeTheStartUpTimer) {
    // No database in the program folder: the store says so and sets the quit mark.
    TPasswordForm password;
    // A local password form and store are published through the globals and connected again, so
    // FormShow uses them; both globals are cleared at the end, before these locals are destroyed.
    PasswordForm = &password;
    // AppFolder ends in a slash, as the store expects of a folder path.
    AppFolder = folder.path() + QLatin1Char('/');
    TDataModule1 store(AppFolder, *EntryCipher);
    DataModule1 = &store;
    ConnectProgramWindows();
    // FirstShow is true here only, so FormShow runs the start-up path that every other test skips.
    FirstShow = true;
    main->FormShow();
    // The password form's cancel button is expected to carry a positive tag after the failed
    // start.
    EXPECT_GT(qb::tag(password.CancelButton), 0);
    EXPECT_TRUE(qb::quitRequested());
    // Start-up stops at the quit mark, so the start-up timer must never have been enabled.
    EXPECT_FALSE(main->StartupTimer->isEnabled());
    // The icon column's colour was set before the database was opened.
    EXPECT_EQ(main->FlatMenuPainter1->IconBackColor(),
              DarkenColor(qb::colorToRGB(qb::clBtnFace), 10, 10, 10));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Error opening database.    "));
    DataModule1 = nullptr;
    PasswordForm = nullptr;
}

TEST_F(MainFormTest, StartUpTimerRestoresPanelsAndCanLeaveOnlyTheDesktopCalendar) {
    // Sets the calendar panel and the toolbar off and asks for only the desktop calendar;
    // SideDocumentPanel is not written, and the documents panel is expected to stay shown.
    qb::IniFile ini(IniPath);
    ini.writeBool(QStringLiteral("General"), QStringLiteral("SideCalendarPanel"), false);
    ini.writeBool(QStringLiteral("General"), QStringLiteral("ToolBar"), false);
    ini.writeBool(QStringLiteral("General"), QStringLiteral("OnlyShowDesktop"), true);
    main->show();
    main->StartupTimerTimer();
    EXPECT_TRUE(main->CalendarPanel->isHidden());
    EXPECT_TRUE(main->CalendarSidePanel->isHidden());
    EXPECT_FALSE(main->DocPanel->isHidden());
    EXPECT_TRUE(main->ControlBar1->isHidden());
    EXPECT_TRUE(desktop->isVisible());
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(qb::quitRequested());
    EXPECT_FALSE(main->StartupTimer->isEnabled());
    // The tick must switch itself off and report start-up as finished, even though it hid the main
    // window.
    EXPECT_TRUE(main->StartupFinished());
}

TEST_F(MainFormTest, ToolbarItemsShowAndHideTheirOwnBarAndTheWholeBarKeepsThem) {
    main->show();
    main->SearchToolbarMenuItem->trigger();
    EXPECT_TRUE(main->SearchToolBar->isHidden());
    EXPECT_FALSE(main->SearchToolbarMenuItem->isChecked());
    // Hiding and showing the whole bar keeps each bar's own state: Search stays hidden and File
    // stays shown, until Search's own item brings it back.
    main->ExecuteAction(main->ToggleToolbarAction);
    EXPECT_TRUE(main->ControlBar1->isHidden());
    main->ExecuteAction(main->ToggleToolbarAction);
    EXPECT_FALSE(main->ControlBar1->isHidden());
    EXPECT_TRUE(main->SearchToolBar->isHidden());
    EXPECT_FALSE(main->FileToolBar->isHidden());
    main->SearchToolbarMenuItem->trigger();
    EXPECT_FALSE(main->SearchToolBar->isHidden());
}

TEST_F(MainFormTest, ToolBarsKeepTheirMinimumWidthsAndShowShortHints) {
    // Each toolbar must keep exactly this minimum width.
    const std::pair<QToolBar*, int> bars[] = {
        {main->FileToolBar, 62},     {main->EditToolbar, 139},     {main->FormatToolbar, 299},
        {main->CalendarToolBar, 99}, {main->DocumentsToolBar, 27}, {main->SearchToolBar, 75},
        {main->ToolsToolBar, 51},
    };
    for (const auto& [bar, width] : bars) {
        EXPECT_EQ(bar->minimumWidth(), width) << bar->objectName().toStdString();
    }
    EXPECT_EQ(main->CutAction->toolTip(), QStringLiteral("Cut"));
    // The hint holds a short part and a long part divided by '|'; the tooltip is expected to be
    // only the short part, "Cut".
    EXPECT_EQ(qb::hint(main->CutAction),
              QStringLiteral("Cut|Cuts the selection and puts it on the Clipboard"));
    EXPECT_EQ(main->SearchAction->toolTip(), QStringLiteral("Search All Entries"));
}

TEST_F(MainFormTest, CloseImageStaysFourSecondsOnceThePointerReachedIt) {
    qb::ManualClock clock;
    main->CloseCalendarTimer->setInterval(1);  // put the timer on the manual clock
    main->CloseCalendarTimer->setInterval(4000);
    main->show();
    // Timeline: entering the label shows the image, and a move over the image starts the four
    // seconds. Leaving then keeps the image. Entering again at 3999 does not restart the count, so
    // at 4000 the image hides and the timer stops.
    main->Label14MouseEnter();
    EXPECT_FALSE(main->CloseCalendarImage->isHidden());
    main->CloseCalendarImageMouseMove();
    main->Label14MouseLeave();
    EXPECT_FALSE(main->CloseCalendarImage->isHidden());
    clock.advance(3999);
    main->Label14MouseEnter();
    EXPECT_FALSE(main->CloseCalendarImage->isHidden());
    clock.advance(1);
    EXPECT_TRUE(main->CloseCalendarImage->isHidden());
    EXPECT_FALSE(main->CloseCalendarTimer->isEnabled());
    // Once the pointer has not reached the image, leaving the label hides it again at once.
    main->Label14MouseEnter();
    EXPECT_FALSE(main->CloseCalendarImage->isHidden());
    main->Label14MouseLeave();
    EXPECT_TRUE(main->CloseCalendarImage->isHidden());
    // Leaving the label for the image that lies on it keeps the image, so it can be clicked.
    main->Label14MouseEnter();
    const QPoint onImage = main->CloseCalendarImage->mapToGlobal(QPoint(8, 8));
    const qbtest::KeptPointer keptPointer;
    QCursor::setPos(onImage);
    // The test stops here if the pointer could not be moved, because the leave check below depends
    // on where the pointer really is.
    ASSERT_EQ(QCursor::pos(), onImage) << "the pointer could not be moved onto the image";
    main->Label14MouseLeave();
    EXPECT_FALSE(main->CloseCalendarImage->isHidden());
    // A click on the image hides its panel.
    main->CloseCalendarImageClick();
    EXPECT_TRUE(main->CalendarPanel->isHidden());
}

TEST_F(MainFormTest, PressedImagesReturnToTheirPlaceAndCloseTheSelectedPage) {
    addPage(7, false);
    addPage(8, true);
    const QPoint place = main->CloseTabImage->pos();
    // A press moves the image by (1, 1) and the release puts it back; the release also closes the
    // selected page 8, saving it once and leaving page 7.
    main->ButtonImageMouseDown(main->CloseTabImage);
    EXPECT_EQ(main->CloseTabImage->pos(), place + QPoint(1, 1));
    main->ButtonImageMouseUp(main->CloseTabImage);
    EXPECT_EQ(main->CloseTabImage->pos(), place);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(main->PageCount(), 1);
    EXPECT_EQ(qb::findComponent(main.get(), QStringLiteral("TabPanel8")), nullptr);
}

TEST_F(MainFormTest, IdleEnablingFollowsTheCurrentEditor) {
    main->ActionListUpdate();
    // With no page open, each of these actions must be disabled.
    for (QAction* a : {main->SaveAction, main->PrintAction, main->CloseTabAction, main->UndoAction,
                       main->RedoAction, main->FindAction, main->FontColorMenuItem}) {
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    }
    addPage(5, true);
    main->ActionListUpdate();
    // A fresh page is not modified, so Save stays off while Print and the font colour item come
    // on.
    EXPECT_FALSE(main->SaveAction->isEnabled());
    EXPECT_TRUE(main->PrintAction->isEnabled());
    EXPECT_TRUE(main->FontColorMenuItem->isEnabled());
    QWidget* editor = main->CurrentEditor();
    ASSERT_NE(editor, nullptr);
    // The editor's state is read from these properties; with fbIsModified set, undo index 2 and
    // maximum 3, Save, Undo and Redo are all expected on.
    editor->setProperty("fbIsModified", true);
    editor->setProperty("iIdxUndo", 2);
    editor->setProperty("iMaxUndo", 3);
    main->ActionListUpdate();
    EXPECT_TRUE(main->SaveAction->isEnabled());
    EXPECT_TRUE(main->UndoAction->isEnabled());
    EXPECT_TRUE(main->RedoAction->isEnabled());
}

TEST_F(MainFormTest, AnUpdateThatFailsOnceStillLetsTheNextUpdatesRun) {
    bool failNext = true;
    // std::exchange returns true only on the first change and then leaves the flag false, so only
    // the first signal throws.
    QObject::connect(main->SaveAction, &QAction::enabledChanged, [&failNext] {
        if (std::exchange(failNext, false)) {
            throw std::runtime_error("changed handler failed");
        }
    });
    main->SaveAction->setEnabled(true);
    // SaveAction turns from on to off here, because no page is open, so the handler throws and the
    // exception leaves ActionListUpdate.
    EXPECT_THROW(main->ActionListUpdate(), std::runtime_error);
    main->PrintAction->setEnabled(true);
    // The next update must still run in full: PrintAction, turned on by hand, is turned off again.
    main->ActionListUpdate();
    EXPECT_FALSE(main->PrintAction->isEnabled());  // no page is open
}

// Lists a menu's item texts, with "-" for each separator, so a whole menu can be compared in one
// check.
QStringList captionsOf(const QMenu* menu) {
    QStringList captions;
    for (const QAction* a : menu->actions()) {
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    return captions;
}

TEST_F(MainFormTest, MainMenusHoldTheirItemsInOrder) {
    const std::pair<const char*, QStringList> menus[] = {
        {"&File",
         {"Save", "Print", "-", "Close Tab", "-", "Delete Entry", "-", "Stay On Top", "-", "Exit"}},
        {"Edit", {"Undo", "Redo", "-", "Cu&t", "&Copy", "&Paste", "Select &All"}},
        {"Calendar",
         {"Go To Today's Entry", "-", "Next Month", "Previous Month", "-", "Show Desktop Calendar",
          "-", "Toggle Calendar Panel"}},
        {"Documents", {"New Document", "-", "Toggle Documents Panel", "-"}},
        {"Search", {"Find", "Find Again", "-", "Search All Documents"}},
        {"Tools",
         {"Options", "-", "Picture Viewer", "-", "Import Pictures", "Export Entries", "-",
          "Set/Change Password", "-", "Compact Database"}},
        {"View",
         {"Toggle Calendar Panel", "-", "Toggle Documents Panel", "-", "Toggle Entire Toolbar",
          "Toolbars"}},
        {"Help", {"User Guide", "-", "About"}},
    };
    // The title list includes Format, which has no entry in `menus`, so only its place in the bar
    // is checked.
    const QList<QAction*> top = main->menuBar()->actions();
    QStringList titles;
    for (const QAction* a : top) {
        titles << a->text();
    }
    EXPECT_EQ(titles, (QStringList{"&File", "Edit", "Format", "Calendar", "Documents", "Search",
                                   "Tools", "View", "Help"}));
    for (const auto& [title, items] : menus) {
        for (const QAction* a : top) {
            // Menus are matched by their text; a missing title would skip its item check, but the
            // title list above would catch it.
            if (a->text() == QLatin1String(title)) {
                EXPECT_EQ(captionsOf(a->menu()), items) << title;
            }
        }
    }
    EXPECT_EQ(main->ShiftLeftAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    EXPECT_EQ(main->RedoAction->shortcut(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(main->SearchAction->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    EXPECT_EQ(captionsOf(main->DesktopPopup),
              (QStringList{"Editor Window", "-", "Calendar", "-", "Documents", "-", "Search", "-",
                           "Tools", "-", "Help", "-", "Stay On Top", "-", "Exit"}));
    // The desktop popup's Stay On Top starts checked, while the main window's starts unchecked.
    EXPECT_TRUE(main->DesktopStayOnTopMenuItem->isChecked());
    EXPECT_FALSE(main->MainStayOnTopMenuItem->isChecked());
}

TEST_F(MainFormTest, TheWindowsMenusAreDrawnFlatAndItServesTheOtherWindows) {
    TFlatMenuPainter* painter = main->FlatMenuPainter1;
    ASSERT_NE(painter, nullptr);
    // The window's painter must be active, draw gradients and be the menu manager's active
    // painter, and it must paint the window's popups and menu bar.
    EXPECT_TRUE(painter->Active());
    EXPECT_TRUE(painter->Gradient());
    EXPECT_EQ(MenuManager->ActiveMenuPainter(), painter);
    for (QMenu* menu : {main->Document1, main->DocumentPopup, main->DesktopPopup}) {
        EXPECT_EQ(TFlatMenuManager::PainterOfMenu(menu), painter) << menu->title().toStdString();
    }
    EXPECT_EQ(TFlatMenuManager::PainterOfMenu(main->menuBar()), painter);
    // The options dialog's OK button keeps its own look.
    EXPECT_FALSE(painter->FlatContainers().contains(TFlatContainer::fccForm));
}

TEST_F(MainFormTest, ExecutingAnActionRunsItsHandlerAlsoWhenDisabled) {
    int runs = 0;
    // The handler throws on purpose, to check that ExecuteAction catches the error, shows it in a
    // box and goes on.
    main->SetActionHandler(main->NewAction, [&] {
        ++runs;
        throw std::runtime_error("Table is not open");
    });
    main->NewAction->setEnabled(false);
    // The action is disabled, yet ExecuteAction must run its handler exactly once.
    main->ExecuteAction(main->NewAction);
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(boxes.shown.size(), 1u);  // the error is shown, the program goes on
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Table is not open")));
}

}  // namespace

#include "MainFormTest.moc"
