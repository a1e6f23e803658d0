// The road of one request through the whole program, offscreen: a real diary in a program
// folder of its own, the program's windows made and started as the program's start does, a day
// opened by its key, typed into, saved, closed and opened again.

#include "app/MainUnit.h"
#include "app/ProgramInstance.h"
#include "app/ProgramWindows.h"
#include "dialogs/AboutUnit.h"
#include "dialogs/OptionsUnit.h"
#include "dialogs/PasswordUnit.h"
#include "editors/BaseEditorUnit.h"
#include "editors/DayEditorUnit.h"
#include "editors/EditorImage.h"
#include "menupaint/FlatMenuManager.h"
#include "pages/CustomPageControl.h"
#include "platform/core/Clock.h"
#include "platform/core/Dialogs.h"
#include "platform/db/Connection.h"
#include "platform/richedit/RichEdit.h"
#include "platform/ui/Application.h"
#include "platform/ui/Components.h"
#include "platform/ui/ImageControl.h"
#include "program/ProgramState.h"
#include "program/StaticUnit.h"
#include "store/DatabaseUnit.h"
#include "tools/DesktopCalendarUnit.h"
#include "tools/ImportPicturesUnit.h"
#include "tools/PictureUnit.h"
#include "tools/SearchUnit.h"

#include "EmptyDiary.h"
#include "support/FakeSound.h"
#include "support/LoadedLibraries.h"
#include "support/StartedProgram.h"
#include "support/WhenModal.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

const QString kToday = QStringLiteral("20050305");  // the manual clock's day

// Each test runs between startProgram in SetUp and stopProgram in TearDown; data and options point
// at the program's data module and options form.
class RoadTest : public ::testing::Test, protected qbtest::StartedProgram {
  protected:
    // The main window is activated and waited on before any test runs, because press() sends its
    // keys to whichever widget has the focus.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        data = DataModule1;
        options = OptionsForm;
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        // Separate tabs are the default here, so opening several days gives one tab each; the
        // Ctrl-key test switches this off itself.
        PagesSep(true);
    }

    void TearDown() override { stopProgram(); }

    // "Pages are always opened in a separate tab." (on) or the Ctrl-key rule (off).
    void PagesSep(bool separate) {
        // Both buttons are set explicitly rather than relying on one to clear the other.
        options->UseCtrlKeyRadioButton->setChecked(!separate);
        options->PagesSepTabRadioButton->setChecked(separate);
    }

    TDayEditorFrame* current() const {
        // Null when no page is open or the current editor is not a day editor, hence the ASSERT_NE
        // checks before use.
        return qobject_cast<TDayEditorFrame*>(main->CurrentEditor());
    }

    // A key press as the user makes it, on the focused control of the main window, after the
    // idle update that the event loop runs between two of them.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        main->ActionListUpdate();
        // With no page open nothing may hold the focus, so the key then goes to the main window
        // itself.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : main;
        // The default modifier is Ctrl, so press(Qt::Key_T) is Ctrl+T.
        QTest::keyClick(target, key, modifiers);
    }

    std::string storedText(const QString& key) const {
        // Locate moves the table's cursor to the row with this key, and FieldByName then reads the
        // Entry column of that row, enciphered or not as it was stored.
        EXPECT_TRUE(data->EntryTable.Locate("sYYYYMMDD", key.toStdString()));
        return data->EntryTable.FieldByName("Entry").AsString();
    }

    // A day with a stored entry, as an earlier session left it.
    void storeDay(const QString& key, const QString& text) {
        // A scratch rich edit turns the plain text into RTF, which EncodeEntryText enciphers
        // before it is stored, so the program reads the row back like one it wrote.
        qb::TRichEdit edit;
        edit.setPlainText(text);
        data->EntryTable.Insert();
        // The key column takes the day as a number, so "20050301" is stored as 20050301.
        data->EntryTable.FieldByName("sYYYYMMDD").SetAsInteger(key.toInt());
        data->EntryTable.FieldByName("Entry").SetAsString(
            EncodeEntryText(edit.SaveRtf().toStdString()));
        data->EntryTable.Post();
        // Updates the month's marks, so the calendars show the stored day as marked.
        data->MarkMonthDay(key);
    }

    std::vector<QString> tabKeys() const {
        std::vector<QString> keys;
        for (QWidget* tab : main->Pages->Tabs()) {
            // Each tab's hint holds its day key, so the vector lists the open days in tab order.
            keys.push_back(qb::hint(tab));
        }
        return keys;
    }

    // Set in SetUp from the program's globals; null before it.
    TDataModule1* data = nullptr;
    TOptionsForm* options = nullptr;
};

// The start as the event loop runs it: the loop turns between the main window's first show and
// the start-up timer, while the window is parked.
class FirstPaintTest : public ::testing::Test, protected qbtest::StartedProgram, public QObject {
  protected:
    void TearDown() override { stopProgram(); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Records the window's position at each of its paints; returning false lets the paint go
        // on.
        if (watched == main && event->type() == QEvent::Paint) {
            paintedAt.push_back(main->pos());
        }
        return false;
    }

    std::vector<QPoint> paintedAt;
};

TEST_F(FirstPaintTest, TheMainWindowIsFirstPaintedWhereItStandsOnceAndNeverWhileParked) {
    // The program is built step by step instead of through startProgram, so the filter is on the
    // window before its first show.
    ASSERT_TRUE(folder.isValid());
    // An empty diary file goes into the temporary folder the program windows are made for.
    CreateEmptyDiary((folder.path() + QStringLiteral("/Marlowick.mdb")).toStdString());
    // Message boxes go to the recording boxes instead of real dialogs.
    qb::setDialogs(&boxes);
    windows = std::make_unique<ProgramWindows>(folder.path());
    main = &windows->main();
    main->installEventFilter(this);
    main->show();
    // Five turns of the event loop with the manual clock standing still: the start-up timer cannot
    // fire, so any paint now would be one while parked.
    for (int turn = 0; turn < 5; ++turn) {
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(paintedAt.empty());
    clock.advance(1);  // the start-up timer: the window is centred
    ASSERT_TRUE(main->StartupFinished());
    // Exactly one paint, at the position the window holds after centring.
    EXPECT_EQ(paintedAt, std::vector<QPoint>{main->pos()});
    // Removed before TearDown stops the program, so paints during the stop are not recorded.
    main->removeEventFilter(this);
}

TEST_F(RoadTest, AStartLoadsNoAudioAndTheFirstSoundStillPlays) {
    // Checked before anything plays, so only the start itself could have loaded the multimedia
    // library.
    EXPECT_FALSE(qb::test::LibraryLoaded("libQt6Multimedia"));
    qb::FakeSound sound;
    // The fake sound records the names it is asked to play instead of playing them.
    main->SetSound(&sound);
    // Sounds play only with this option on.
    options->PlaySoundsCheckBox->setChecked(true);
    main->PlayProgramSound(QStringLiteral("BALLOON"));
    EXPECT_EQ(sound.played, std::vector<QString>{QStringLiteral("BALLOON")});
    // The fake lives on this test's stack, so the main window must not keep it once the test ends.
    main->SetSound(nullptr);
}

TEST_F(RoadTest, TheOneCopyPerFolderRuleLoadsNoNetworkLibrary) {
    // Making the one-copy guard for the program's folder; the library check follows it.
    const qb::ProgramInstance instance(AppFolder);
    EXPECT_FALSE(qb::test::LibraryLoaded("libQt6Network"));
}

TEST_F(RoadTest, AStartMakesNoToolWindowAndItsCommandMakesItWiredIntoTheProgram) {
    // made() gives a form only once it has been built.
    EXPECT_EQ(SearchForm.made(), nullptr);
    EXPECT_EQ(PictureForm.made(), nullptr);
    EXPECT_EQ(AboutForm.made(), nullptr);
    EXPECT_TRUE(SearchForm && PictureForm && AboutForm);  // asking does not make them

    // Executing the command builds the search form, shows it and hands it the program's callbacks.
    main->ExecuteAction(main->SearchAction);
    ASSERT_NE(SearchForm.made(), nullptr);
    EXPECT_TRUE(SearchForm->isVisible());
    EXPECT_TRUE(SearchForm->ShowDay && SearchForm->ShowPicture && SearchForm->CurrentRichEdit);
    main->ExecuteAction(main->PictureViewerAction);
    ASSERT_NE(PictureForm.made(), nullptr);
    EXPECT_TRUE(PictureForm->isVisible());
    // The viewer's popup menu is painted by the main window's flat-menu painter.
    EXPECT_EQ(TFlatMenuManager::PainterOfMenu(PictureForm->ImagePopupMenu), main->FlatMenuPainter1);
    // The other commands do not build the About box.
    EXPECT_EQ(AboutForm.made(), nullptr);
    // Hidden again so no tool window shows during the stop.
    SearchForm->hide();
    PictureForm->hide();
}

TEST_F(RoadTest, TodaysEntryIsOpenedTypedSavedEncipheredAndComesBack) {
    // No page is open after the start, so the main panel is hidden.
    EXPECT_TRUE(main->MainPanel->isHidden());
    press(Qt::Key_T);  // Go To Today's Entry

    TDayEditorFrame* frame = current();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->DateKey, kToday);
    EXPECT_EQ(tabKeys(), std::vector<QString>{kToday});
    EXPECT_TRUE(main->MainPanel->isVisible());
    // The day in the title is padded to two places with a space, giving the double space in "March
    // 5".
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Quillbrook: March  5, 2005 - Saturday"));
    EXPECT_EQ(frame->TitleLabel->text(), QStringLiteral("March  5, 2005 - Saturday"));
    EXPECT_FALSE(frame->IsModified());
    // The new page takes the focus, so typed keys go into its text.
    EXPECT_EQ(QApplication::focusWidget(), frame->RichEdit);
    // Opening the day made its row and its month mark, and the calendar marks it.
    EXPECT_EQ(storedText(kToday), "");
    // DayShape0 is the first day mark on the main window's calendar; its hint names the day it
    // marks.
    auto* mark = qb::findComponent<QWidget>(main->CalendarPanel1, QStringLiteral("DayShape0"));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(qb::hint(mark), kToday);

    QTest::keyClicks(frame->RichEdit, QStringLiteral("Dear diary"));
    EXPECT_TRUE(frame->IsModified());
    press(Qt::Key_S);  // Save
    EXPECT_FALSE(frame->IsModified());
    EXPECT_EQ(main->StatusText(), QStringLiteral("Entry was Saved."));

    const std::string stored = storedText(kToday);
    // rfind with a start of 0 tests for a prefix: the stored value must not begin as RTF, while
    // its decoded form must.
    EXPECT_NE(stored.rfind("{\\rtf", 0), 0u) << "stored as cipher text";
    const std::string rtf = DecodeEntryText(stored);
    EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u);
    EXPECT_NE(rtf.find("Dear diary"), std::string::npos);

    // Closing the only tab hides the main panel and returns the title to the program's full title.
    press(Qt::Key_W);  // Close Tab
    EXPECT_EQ(main->PageCount(), 0);
    EXPECT_TRUE(main->MainPanel->isHidden());
    EXPECT_EQ(main->windowTitle(), FullTitle);

    // Opened again, the page reads its text from the row just saved and is not modified.
    press(Qt::Key_T);
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(current()->RichEdit->toPlainText(), QStringLiteral("Dear diary"));
    EXPECT_FALSE(current()->IsModified());
    // No message box appeared anywhere on this road.
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(RoadTest, APageBeyondTheTextLimitsIsRefusedAndItsRowIsLeftAsItWas) {
    // The limits are global, so the old ones are put back by the scope guard, also when an ASSERT
    // leaves the test early.
    const TBaseEditorFrame::TextLimits limits = TBaseEditorFrame::Limits;
    const auto restore = qScopeGuard([limits] { TBaseEditorFrame::Limits = limits; });
    // Fifty characters or 2000 bytes, as the refusal message states.
    TBaseEditorFrame::Limits = {2000, 50};

    storeDay(QStringLiteral("20050301"), QString(50, u'a'));  // at the limits: opens
    // One character over the limit: refused.
    storeDay(QStringLiteral("20050302"), QString(51, u'a'));
    // Few characters in many bytes of RTF.
    const std::string heavy = "{\\rtf1 " + std::string(2000, ' ') + "short}";
    data->EntryTable.Insert();
    data->EntryTable.FieldByName("sYYYYMMDD").SetAsInteger(20050303);
    data->EntryTable.FieldByName("Entry").SetAsString(heavy);  // plain RTF, as others write it
    data->EntryTable.Post();
    // A document of 60 characters, over the 50-character limit, stored enciphered like a day.
    data->OtherDocTable.Insert();
    data->OtherDocTable.FieldByName("Name").SetAsString("Long");
    data->OtherDocTable.FieldByName("Entry").SetAsString(
        EncodeEntryText("{\\rtf1 " + std::string(60, 'b') + "}"));
    data->OtherDocTable.Post();
    // Kept to show afterwards that the refused row was not written back.
    const std::string day2 = storedText(QStringLiteral("20050302"));

    // Exactly at both limits the page opens with all its 50 characters and no box.
    main->Pages->ShowDay(QStringLiteral("20050301"));
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(current()->RichEdit->GetTextLen(), 50);
    EXPECT_TRUE(boxes.shown.empty());
    // Closed so each refused open below starts with no tab.
    main->CloseTabActionExecute();

    const std::function<void()> refused[] = {
        [&] { main->Pages->ShowDay(QStringLiteral("20050302")); },
        [&] { main->Pages->ShowDay(QStringLiteral("20050303")); },
        [&] { main->Pages->ShowDocument(QStringLiteral("Long")); },
    };
    for (const auto& open : refused) {
        // Cleared each time so the single box counted belongs to this open.
        boxes.shown.clear();
        open();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Open Error"));
        EXPECT_EQ(boxes.shown[0].text,
                  QStringLiteral("This page is too large to be opened.   \r\nIts text holds more "
                                 "than 50 characters or 2000 bytes; it is left in the database "
                                 "as it is.   "));
        // A refused page leaves no tab behind and the panel stays hidden.
        EXPECT_TRUE(main->Pages->Tabs().empty());
        EXPECT_TRUE(main->MainPanel->isHidden());
    }
    // Nothing was written back, also not when the program ends.
    main->close();
    // The day over the character limit keeps its enciphered text and the plain-RTF day its plain
    // text.
    EXPECT_EQ(storedText(QStringLiteral("20050302")), day2);
    EXPECT_EQ(storedText(QStringLiteral("20050303")), heavy);
}

TEST_F(RoadTest, ClosingTabsSelectsTheNextMadeAndTheCtrlKeyRuleReplacesThePage) {
    // Separate tabs are on, so each day gets its own tab, made in this order.
    for (const char* key : {"20050301", "20050302", "20050303"}) {
        main->Pages->ShowDay(QString::fromLatin1(key));
    }
    EXPECT_EQ(main->PageCount(), 3);
    // Hidden first to show that selecting an open day shows the main window again.
    main->hide();
    main->Pages->ShowDay(QStringLiteral("20050302"));  // open already: selected, not opened
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->PageCount(), 3);
    EXPECT_EQ(current()->DateKey, QStringLiteral("20050302"));
    // Asked from another window of the program (the search, the desktop calendar), the main
    // window comes to the front.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    main->Pages->ShowDay(QStringLiteral("20050302"));
    // Activation goes through the window system, so the wait allows up to 500 ms.
    EXPECT_TRUE(QTest::qWaitForWindowActive(main, 500));
    other.hide();

    // Closing 0302, the current tab, selects 0303, the tab made after it, not the one before.
    press(Qt::Key_W);
    EXPECT_EQ(tabKeys(), (std::vector<QString>{"20050301", "20050303"}));
    EXPECT_EQ(current()->DateKey, QStringLiteral("20050303"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Quillbrook: March  3, 2005 - Thursday"));
    // Closing 0303 leaves only 0301, which is selected.
    press(Qt::Key_W);
    EXPECT_EQ(current()->DateKey, QStringLiteral("20050301"));

    // The Ctrl-key rule: without Ctrl the selected page gives way, with Ctrl it stays.
    PagesSep(false);
    bool ctrl = false;
    // The page control asks this hook whether Ctrl is down, so the test sets the answer through
    // the local flag.
    main->Pages->Services.ctrlHeld = [&ctrl] { return ctrl; };
    // The text makes 0301 modified, so replacing it has something to save.
    QTest::keyClicks(current()->RichEdit, QStringLiteral("kept"));
    // Without Ctrl the selected page, 0301, gives way to 0304 in the same single tab.
    main->Pages->ShowDay(QStringLiteral("20050304"));
    EXPECT_EQ(tabKeys(), std::vector<QString>{"20050304"});
    ctrl = true;
    // With Ctrl, 0301 opens in a tab of its own beside 0304.
    main->Pages->ShowDay(QStringLiteral("20050301"));
    EXPECT_EQ(tabKeys(), (std::vector<QString>{"20050304", "20050301"}));
    // The page that gave way was saved on closing.
    EXPECT_EQ(current()->RichEdit->toPlainText(), QStringLiteral("kept"));

    // Two closes for the two tabs; the last leaves the main window empty.
    press(Qt::Key_W);
    press(Qt::Key_W);
    EXPECT_TRUE(main->MainPanel->isHidden());
    EXPECT_EQ(main->windowTitle(), FullTitle);
}

TEST_F(RoadTest, AFailedClosingSaveKeepsThePageAndTheExitWritesItsTextBesideTheDiary) {
    press(Qt::Key_T);
    TDayEditorFrame* frame = current();
    ASSERT_NE(frame, nullptr);
    QTest::keyClicks(frame->RichEdit, QStringLiteral("Precious words"));
    data->EntryTable.Close();  // as if the database had gone away

    // Ctrl+W tries to save first; the failed save shows a Save Error box and the tab is not
    // closed.
    press(Qt::Key_W);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Save Error"));
    // The page stays current and modified, with its text intact.
    EXPECT_EQ(main->CurrentEditor(), frame);
    EXPECT_TRUE(frame->IsModified());
    EXPECT_EQ(frame->RichEdit->toPlainText(), QStringLiteral("Precious words"));

    // The real exit: the text goes to a file beside the database, and a box says where.
    EXPECT_TRUE(main->FormClose());
    EXPECT_EQ(main->PageCount(), 0);
    // The rescue file is named after the day key: AppFolder followed by "20050305.rtf".
    const QString rescue = AppFolder + kToday + QStringLiteral(".rtf");
    ASSERT_TRUE(QFile::exists(rescue));
    QFile file(rescue);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Precious words"));
    ASSERT_EQ(boxes.shown.size(), 3u);  // the closing save's box, then where the text went
    // The last box names the rescue file.
    EXPECT_TRUE(boxes.shown[2].text.contains(kToday + QStringLiteral(".rtf")));
}

// The diary's folder takes no new file, so no change could be written: said at the start, not
// at every save.
class ReadOnlyFolderRoadTest : public ::testing::Test, protected qbtest::StartedProgram {
  protected:
    void SetUp() override {
        // The query answers false only for the test folder's encoded path; it is installed before
        // the start, where the check runs.
        qb::db::SetWriteAccessQuery([this](const std::string& asked) {
            return asked != QFile::encodeName(folder.path()).toStdString();
        });
        ASSERT_NO_FATAL_FAILURE(startProgram());
    }
    void TearDown() override {
        stopProgram();
        // The query and the global read-only flag are both reset, so later tests see a writable
        // database again.
        qb::db::SetWriteAccessQuery(nullptr);
        DatabaseReadOnly = false;
    }
};

TEST_F(ReadOnlyFolderRoadTest, ADatabaseInAFolderThatTakesNoFileIsReportedAtTheStart) {
    // The start sets the global flag and reports it with a box.
    EXPECT_TRUE(DatabaseReadOnly);
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Database Write Error"));
}

TEST_F(RoadTest, NextAndPreviousReplaceThePageWithTheNeighbouringDay) {
    // Two stored rows with nothing between them but the day opened below.
    storeDay(QStringLiteral("20050301"), QStringLiteral("first"));
    storeDay(QStringLiteral("20050310"), QStringLiteral("tenth"));
    press(Qt::Key_T);  // 5 March, made new between them
    ASSERT_NE(current(), nullptr);

    // Each step names a button of the editor frame by member pointer and the day expected after
    // clicking it.
    struct Step {
        qb::ImageControl* TBaseEditorFrame::*button;
        const char* expected;
    };
    // From 0305: next goes to 0310, and next again stays there as no later row exists; previous
    // goes back to 0305 and then 0301, where a last previous stays.
    const Step steps[] = {{&TBaseEditorFrame::NextImage, "20050310"},
                          {&TBaseEditorFrame::NextImage, "20050310"},  // the last row: again
                          {&TBaseEditorFrame::PreviousImage, "20050305"},
                          {&TBaseEditorFrame::PreviousImage, "20050301"},
                          {&TBaseEditorFrame::PreviousImage, "20050301"}};
    for (const Step& step : steps) {
        QWidget* button = current()->*step.button;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(main->PageCount(), 1);  // replaced only once the handler has returned
        // One millisecond on the manual clock lets the deferred replacement run.
        clock.advance(1);
        ASSERT_NE(current(), nullptr);
        EXPECT_EQ(current()->DateKey, QString::fromLatin1(step.expected));
        // The neighbouring day replaces the page instead of opening a second tab.
        EXPECT_EQ(main->PageCount(), 1);
    }
    // The last page is 0301, showing its stored text.
    EXPECT_EQ(current()->RichEdit->toPlainText(), QStringLiteral("first"));
}

}  // namespace

TEST_F(RoadTest, ALaterStartBringsTheMainWindowForwardFromMinimisedOrBehindTheDesktopCalendar) {
    // Minimised, then brought forward as a later start of the program does.
    main->showMinimized();
    qb::BringProgramForward(*main);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->windowState() & Qt::WindowMinimized);

    main->ExecuteAction(main->DesktopCalendarAction);
    // With the desktop calendar open, closing the main window only hides it.
    main->close();  // only the desktop calendar shows
    ASSERT_FALSE(main->isVisible());
    // Bringing the program forward shows the main window again, leaves the calendar showing and
    // requests no quit.
    qb::BringProgramForward(*main);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(DesktopCalendarForm->isVisible());
    EXPECT_FALSE(qb::quitRequested());
}

TEST_F(RoadTest, TheDesktopCalendarOpensDaysStandsInForTheMainWindowAndEndsWithEveryPageSaved) {
    // A stored day, so the desktop calendar has a mark on 2 March.
    storeDay(QStringLiteral("20050302"), QStringLiteral("Tuesday"));
    main->ExecuteAction(main->DesktopCalendarAction);
    ASSERT_TRUE(DesktopCalendarForm->isVisible());
    QWidget* month = DesktopCalendarForm->CalendarPanel1;
    // Day2Label is the desktop calendar's label for the second day of the month shown.
    auto* day = qb::findComponent<QLabel>(month, u"Day2Label");
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(qb::hint(qb::findComponent<QWidget>(month, u"DayShape0")),
              QStringLiteral("20050302"));

    // The main window is hidden so the click has to show it.
    main->hide();
    QTest::mouseClick(day, Qt::LeftButton);
    EXPECT_TRUE(main->isVisible());  // the day opens in the main window
    ASSERT_EQ(tabKeys(), std::vector<QString>{QStringLiteral("20050302")});
    TDayEditorFrame* frame = current();
    ASSERT_NE(frame, nullptr);
    // The cursor goes to the end so the typed words follow the stored text.
    frame->RichEdit->moveCursor(QTextCursor::End);
    QTest::keyClicks(frame->RichEdit, QStringLiteral(" and more"));

    main->close();  // with the desktop calendar showing, the main window only hides
    EXPECT_FALSE(main->isVisible());
    // The page is still open and unsaved.
    EXPECT_EQ(main->PageCount(), 1);
    EXPECT_FALSE(qb::quitRequested());

    // Closing the calendar ends the program: the quit is requested, the open page is saved and
    // closed, and no box is shown.
    DesktopCalendarForm->CloseImageClick();
    EXPECT_TRUE(qb::quitRequested());
    EXPECT_EQ(main->PageCount(), 0);
    EXPECT_TRUE(boxes.shown.empty());
    // The stored row is decoded and loaded as RTF to compare its plain text.
    qb::TRichEdit stored;
    stored.LoadRtf(
        QByteArray::fromStdString(DecodeEntryText(storedText(QStringLiteral("20050302")))));
    EXPECT_EQ(stored.toPlainText(), QStringLiteral("Tuesday and more"));
}

TEST_F(RoadTest, AMinimisedDesktopCalendarComesBackByItsCommandAndWhenItStandsInForTheMain) {
    // True while the desktop calendar is minimised.
    const auto minimised = [] {
        return (DesktopCalendarForm->windowState() & Qt::WindowMinimized) != 0;
    };
    main->ExecuteAction(main->DesktopCalendarAction);
    // The calendar's own minimise button.
    DesktopCalendarForm->MinimizeImageClick();
    ASSERT_TRUE(minimised());
    main->ExecuteAction(main->DesktopCalendarAction);  // "Show Desktop Calendar" again
    EXPECT_FALSE(minimised());

    // Without a task-bar button, a minimised calendar behind a hidden main window would leave
    // the program running with nothing in sight.
    DesktopCalendarForm->MinimizeImageClick();
    ASSERT_TRUE(minimised());
    main->close();
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(qb::quitRequested());
    EXPECT_TRUE(DesktopCalendarForm->isVisible());
    EXPECT_FALSE(minimised());
}

TEST_F(RoadTest, ThePictureViewerCommandBringsTheViewerToTheFrontFromBehindOrMinimised) {
    // The first command builds the viewer and makes it the active window.
    main->ExecuteAction(main->PictureViewerAction);
    ASSERT_TRUE(QTest::qWaitForWindowActive(PictureForm));

    main->activateWindow();  // the viewer stays open behind the main window
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    // The command again, from behind: the viewer becomes active once more.
    main->ExecuteAction(main->PictureViewerAction);
    EXPECT_TRUE(QTest::qWaitForWindowActive(PictureForm));

    // Minimised through its window state; the command then restores and activates it.
    PictureForm->setWindowState(PictureForm->windowState() | Qt::WindowMinimized);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    main->ExecuteAction(main->PictureViewerAction);
    EXPECT_FALSE(PictureForm->windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(QTest::qWaitForWindowActive(PictureForm));
}

TEST_F(RoadTest, APageThatCannotBeSavedKeepsTheProgramRunningWithThatPageInView) {
    // Today's page, modified, then the main window closed behind the desktop calendar.
    press(Qt::Key_T);
    TDayEditorFrame* frame = current();
    ASSERT_NE(frame, nullptr);
    QTest::keyClicks(frame->RichEdit, QStringLiteral("Precious words"));
    main->ExecuteAction(main->DesktopCalendarAction);
    main->close();
    ASSERT_FALSE(main->isVisible());
    data->EntryTable.Close();  // as if the database had gone away

    // Ending the program tries to save the page; the failed save stops the quit and shows the main
    // window with that page current.
    DesktopCalendarForm->CloseImageClick();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Save Error"));
    EXPECT_FALSE(qb::quitRequested());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->CurrentEditor(), frame);
    EXPECT_EQ(frame->RichEdit->toPlainText(), QStringLiteral("Precious words"));
}

TEST_F(RoadTest, TheAboutBoxCountsEveryDayThatHasARowAtEachOpening) {
    // Each showing counts the rows afresh: none after the start.
    AboutForm->show();
    EXPECT_EQ(AboutForm->EntryCountLabel->text(), QStringLiteral("0"));
    AboutForm->hide();
    press(Qt::Key_T);  // today's row is made, though nothing is written
    AboutForm->show();
    // One row now, though its entry is empty.
    EXPECT_EQ(AboutForm->EntryCountLabel->text(), QStringLiteral("1"));
    AboutForm->hide();
}

TEST_F(RoadTest, ImportAndExportCommandsOpenTheirDialogsOverTheMainWindow) {
    // A named other document, so the import dialog has something in its list.
    data->OtherDocTable.Insert();
    data->OtherDocTable.FieldByName("Name").SetAsQString(QStringLiteral("Trip"));
    data->OtherDocTable.Post();
    QStringList seen;
    // The handler runs when the import dialog opens modally and closes it so the command returns.
    qbtest::whenModal([&](QWidget* window) {
        auto* import = qobject_cast<TImportPicturesForm*>(window);
        ASSERT_NE(import, nullptr);
        seen << import->windowTitle() << import->OtherDocsComboBox->currentText();
        // The dialog is parented to the main window.
        EXPECT_EQ(import->parentWidget(), main);
        // Its callbacks to the program are all set.
        EXPECT_TRUE(import->RefreshCalendars && import->ShowPicture && import->RefreshPictureList);
        import->close();
    });
    main->ExecuteAction(main->ImportPicturesAction);
    // A second handler, for the export command's dialog, records only its title.
    qbtest::whenModal([&](QWidget* window) {
        seen << window->windowTitle();
        window->close();
    });
    main->ExecuteAction(main->ExportAction);
    // Titles and the document name, in the order the dialogs opened.
    EXPECT_EQ(seen, (QStringList{"Import Pictures", "Trip", "Export Entries"}));
}
