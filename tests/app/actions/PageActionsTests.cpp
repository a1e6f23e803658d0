// The page commands on the main window: their enabling by the page's state, Save and Delete
// Entry on both kinds of page, the find bar, and the undo history reached through Undo and Redo.

#include "EmptyDiary.h"
#include "app/EditActionsUnit.h"
#include "app/EditorProgram.h"
#include "app/MainExtensionUnit.h"
#include "app/MainUnit.h"
#include "app/PageActionsUnit.h"
#include "cipher/QbClass.h"
#include "dialogs/OptionsUnit.h"
#include "editors/DayEditorUnit.h"
#include "editors/DocumentEditorUnit.h"
#include "pages/CustomPageControl.h"
#include "platform/core/Color.h"
#include "platform/richedit/RichEdit.h"
#include "platform/ui/Application.h"
#include "platform/ui/Components.h"
#include "program/StaticUnit.h"
#include "store/DatabaseUnit.h"
#include "support/FakeSound.h"
#include "support/ManualClock.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Chooses the table and the editor a test page uses: a day is a row of the entry table keyed by
// "sYYYYMMDD" in a day editor; a document is a row of the other-document table keyed by "Name" in
// a document editor.
enum class Kind { Day, Document };

// A key in year, month and day order; the delete tests expect its page title to end in "March  5,
// 2005 - Saturday".
const QString kDayKey = QStringLiteral("20050305");
const QString kDocumentName = QStringLiteral("Notes");

// The text goes in unescaped, so control words and groups in it are read as RTF; the accent test
// relies on this to put an escaped combining mark on the page.
std::string rtfOf(const std::string& plain) {
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + plain + "\\par}";
}

// The RTF of a text of exactly length characters, in short lines of words, as a long diary
// page is (one unbroken line would make the control's layout, not the history, the cost).
std::string longRtf(int length) {
    // Ten characters: nine letters and a space, so nine lines make 90.
    const std::string line = std::string(9, 'w') + " ";
    std::string body;
    // Counts characters as the control counts them, which the caller checks against GetTextLen.
    int count = 0;  // the end of the last paragraph is not counted
    // Each round adds 100 counted characters: 90 from nine lines, 9 letters, and one for the
    // paragraph end. For 30000 that is 300 rounds and no tail; for 250 it is two rounds and a tail
    // of 50.
    while (count + 100 <= length) {
        for (int i = 0; i < 9; ++i) {
            body += line;
        }
        // The space after the paragraph mark ends the control word and is not text.
        body += std::string(9, 'w') + "\\par ";  // 99 characters and a paragraph end
        count += 100;
    }
    // The loop stops once another round would pass the length, so the tail is 0 to 99 characters;
    // the length must not be negative.
    body += std::string(static_cast<std::size_t>(length - count), 'x');
    return rtfOf(body);
}

// A count of the times an event filter saw its event and what it found then.
class InsidePage : public QObject {
  public:
    // The frame is held by a QPointer, so it reads as null if the command destroyed the page while
    // it ran.
    InsidePage(TBaseEditorFrame* frame, QAction* action) : frame_(frame), action_(action) {}
    bool frameAliveAfterAction = false;

  protected:
    // Runs the command in the middle of the control's own event delivery, as a command chosen from
    // the page's context menu would, then checks the page outlived it. Returning true keeps the
    // control's own context menu from opening.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ContextMenu) {
            return false;
        }
        action_->trigger();
        // The code of the page goes on after the command: the page must still be there.
        frameAliveAfterAction = !frame_.isNull() && frame_->RichEdit->GetTextLen() > 0;
        return true;
    }

  private:
    QPointer<TBaseEditorFrame> frame_;
    QAction* action_;
};

// Each test gets a fresh empty diary in its own temporary folder, and SetUp points the program's
// global settings and objects (AppFolder, IniPath, DataModule1, OptionsForm and others) at it
// before the windows are connected.
class PageActionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An ASSERT in SetUp only returns from SetUp; gtest then skips the test body.
        ASSERT_TRUE(dir.isValid());
        main = std::make_unique<TMainForm>();
        FirstShow = false;
        AppFolder = dir.path() + QStringLiteral("/");
        IniPath = AppFolder + QStringLiteral("Marlowick.ini");
        DatabaseReadOnly = false;
        // The diary file is made under AppFolder, so AppFolder must be set first; the data module
        // then opens it with EntryCipher.
        CreateEmptyDiary((AppFolder + QString::fromLatin1(DatabaseFileName)).toStdString());
        module = std::make_unique<TDataModule1>(AppFolder, *EntryCipher);
        module->OpenDatabase();
        DataModule1 = module.get();
        options = std::make_unique<TOptionsForm>();
        OptionsForm = options.get();
        // Sounds must be on for the find bar's failure sound to reach FakeSound, which balloons()
        // counts.
        options->PlaySoundsCheckBox->setChecked(true);
        main->SetSound(&sound);
        // Runs last, once the main window, data module and options form it ties together all
        // exist.
        ConnectProgramWindows();
    }

    // The main window goes first, while the data module and options form it may use still exist;
    // each global pointer is cleared before the object it names is destroyed.
    void TearDown() override {
        main.reset();
        DataModule1 = nullptr;
        module.reset();
        OptionsForm = nullptr;
        options.reset();
    }

    // Opens a page on a row made for it, as the opening routines do: a new selected tab.
    TBaseEditorFrame* openPage(Kind kind, const QString& key, const std::string& plain) {
        return openRtfPage(kind, key, rtfOf(plain));
    }

    // Adds the key's row when it is missing, loads the RTF into a new editor and places it as a
    // new selected tab. A day's tab title comes from DateKeyToTitle; a document's title is its
    // name.
    TBaseEditorFrame* openRtfPage(Kind kind, const QString& key, const std::string& rtf) {
        TBaseEditorFrame* frame = nullptr;
        QString title = key;
        if (kind == Kind::Day) {
            addRow(module->EntryTable, "sYYYYMMDD", key);
            auto* day = new TDayEditorFrame(nullptr, qb::MainFormEditorServices(*main));
            day->LoadEntry(key, rtf);
            title = DateKeyToTitle(key);
            frame = day;
        } else {
            addRow(module->OtherDocTable, "Name", key);
            auto* document = new TDocumentEditorFrame(nullptr, qb::MainFormEditorServices(*main));
            document->LoadDocument(key, rtf);
            frame = document;
        }
        main->Pages->PlaceNewPage(frame, key, NextPageId(), kind == Kind::Document, title);
        return frame;
    }

    // Shortcuts reach only the active window.
    void showActive() {
        // Shows, activates and waits; a failed wait returns only from this helper, so callers that
        // must stop check HasFatalFailure.
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }

    // Locate runs first so that opening the same key again, as the loops over kinds and rounds do,
    // inserts no second row.
    void addRow(qb::db::Table& table, const char* keyField, const QString& key) {
        if (table.Locate(keyField, key.toStdString())) {
            return;
        }
        table.Insert();
        table.FieldByName(keyField).SetAsQString(key);
        table.Post();
    }

    // Locate also moves the table to the row found, which storedText relies on before reading the
    // field.
    bool hasRow(Kind kind, const QString& key) {
        return kind == Kind::Day ? module->EntryTable.Locate("sYYYYMMDD", key.toStdString())
                                 : module->OtherDocTable.Locate("Name", key.toStdString());
    }

    // Reads the Entry field of the row hasRow located; when the row is missing the expectation
    // fails and the field is read from wherever the table stands.
    std::string storedText(Kind kind, const QString& key) {
        qb::db::Table& table = kind == Kind::Day ? module->EntryTable : module->OtherDocTable;
        EXPECT_TRUE(hasRow(kind, key));
        return table.FieldByName("Entry").AsString();
    }

    // The find bar plays "BALLOON" when a search finds nothing, so this counts failed searches.
    int balloons() const {
        return static_cast<int>(
            std::count(sound.played.begin(), sound.played.end(), QStringLiteral("BALLOON")));
    }

    QTemporaryDir dir;
    // Tests set the answers the dialogs give in messageAnswers and read back what was shown in
    // shown.
    qb::ScriptedDialogs boxes;
    qb::FakeSound sound;
    std::unique_ptr<TMainForm> main;
    std::unique_ptr<TDataModule1> module;
    std::unique_ptr<TOptionsForm> options;

  private:
    int lastId_ = 0;
};

// --- Enabling ---

TEST_F(PageActionsTest, IdleUpdateEnablesTheActionsByThePageState) {
    // Each row sets the page's modified flag and undo position directly. The table shows the
    // rules: Save follows the modified flag, Undo needs an index above 1 (1 is the loaded text),
    // and Redo needs the index below the newest.
    struct Case {
        const char* state;
        bool page;
        bool modified;
        int idx, max;
        bool save, undo, redo;
    };
    const Case cases[] = {
        {"no page", false, false, 0, 0, false, false, false},
        {"fresh page", true, false, 1, 1, false, false, false},
        {"typed", true, true, 1, 1, true, false, false},
        {"second snapshot", true, true, 2, 2, true, true, false},
        {"nine undo steps of ten", true, true, 1, 10, true, false, true},
        {"redo back to nine of ten", true, true, 9, 10, true, true, true},
        {"redo to the newest", true, true, 10, 10, true, true, false},
        {"saved", true, false, 1, 1, false, false, false},
    };
    TBaseEditorFrame* frame = nullptr;
    for (const Case& c : cases) {
        // The "no page" row comes first; the page is opened once at the first row that wants one
        // and kept for the rest.
        if (c.page && !frame) {
            frame = openPage(Kind::Day, kDayKey, "Dear diary");
        }
        if (frame) {
            frame->SetIsModified(c.modified);
            frame->iIdxUndo = c.idx;
            frame->iMaxUndo = c.max;
        }
        main->ActionListUpdate();
        EXPECT_EQ(main->SaveAction->isEnabled(), c.save) << c.state;
        EXPECT_EQ(main->UndoAction->isEnabled(), c.undo) << c.state;
        EXPECT_EQ(main->RedoAction->isEnabled(), c.redo) << c.state;
        // Each of these commands is enabled exactly when a page is open, whatever its undo state.
        for (QAction* a :
             {main->PrintAction, main->DeleteEntryAction, main->CloseTabAction,
              main->FontColorMenuItem, main->FontAction, main->DefaultFontAction,
              main->DefaultFont2Action, main->DefaultFont3Action, main->ShiftLeftAction,
              main->ShiftRightAction, main->FindAction, main->FindAgainAction}) {
            EXPECT_EQ(a->isEnabled(), c.page) << c.state << " " << a->objectName().toStdString();
        }
        // The colour commands keep their own enabling.
        EXPECT_TRUE(main->BlackAction->isEnabled()) << c.state;
    }

    // A tab that is not marked selected is no current page.
    main->Pages->UnselectAllTabs();
    main->ActionListUpdate();
    EXPECT_FALSE(main->SaveAction->isEnabled());
    EXPECT_FALSE(main->CloseTabAction->isEnabled());
}

// The handlers only count, and the actions are left enabled as a stale update might leave them, so
// a count shows the shortcut path itself checked the enabling first.
TEST_F(PageActionsTest, ShortcutsRunOnlyActionsEnabledByAnUpdateJustBefore) {
    int runs = 0;
    for (QAction* a : {main->SaveAction, main->UndoAction, main->CloseTabAction}) {
        main->SetActionHandler(a, [&runs] { ++runs; });
        a->setEnabled(true);  // as a stale idle update may have left them
    }
    showActive();
    QTest::keyClick(main.get(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(main.get(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(main.get(), Qt::Key_W, Qt::ControlModifier);
    // Even enabled, none of the three runs with no page open.
    EXPECT_EQ(runs, 0) << "no page open";

    // The update here disables Save, since the fresh page is unmodified; the page is then marked
    // modified. Ctrl+S still runs once, so the shortcut reran the update first and saw the change.
    TBaseEditorFrame* frame = openPage(Kind::Day, kDayKey, "Dear diary");
    main->ActionListUpdate();
    frame->SetIsModified(true);  // typed after the last idle update
    QTest::keyClick(main.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(runs, 1);
}

// --- Cut, Copy, Paste and Select All on the focused text control ---

TEST_F(PageActionsTest, EditingKeysWorkOnTheFocusedPageAndFollowItsState) {
    showActive();
    TBaseEditorFrame* frame = openPage(Kind::Day, kDayKey, "Dear diary");
    qb::TRichEdit& edit = *frame->RichEdit;
    edit.setFocus();
    // Cut, Copy and Select All follow the focused control, so focus must have arrived before the
    // update.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &edit; }));
    QGuiApplication::clipboard()->clear();
    edit.setSelStart(0);
    edit.setSelLength(0);
    main->ActionListUpdate();
    EXPECT_FALSE(main->CutAction->isEnabled());
    EXPECT_FALSE(main->CopyAction->isEnabled());
    EXPECT_TRUE(main->SelectAllAction->isEnabled());

    // Ctrl+A selects all; then the first five characters are copied as "Dear ", cut to leave
    // "diary", and pasted at the end to give "diaryDear ".
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit.SelLength(), edit.GetTextLen());
    edit.setSelStart(0);
    edit.setSelLength(5);
    QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Dear "));
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("diary"));
    edit.setSelStart(edit.GetTextLen());
    edit.setSelLength(0);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("diaryDear "));
    EXPECT_TRUE(frame->IsModified());

    // A read-only page copies but neither cuts nor pastes.
    edit.setReadOnly(true);
    edit.setSelStart(0);
    edit.setSelLength(5);
    main->ActionListUpdate();
    EXPECT_TRUE(main->CopyAction->isEnabled());
    EXPECT_FALSE(main->CutAction->isEnabled());
    EXPECT_FALSE(main->PasteAction->isEnabled());
}

// Under X every question to the clipboard is a round trip to the server: the enabling reads what
// the clipboard's change signal left, asking again only after a change.
TEST_F(PageActionsTest, PasteFollowsTheClipboardWithoutAskingItAtEveryKey) {
    showActive();
    TBaseEditorFrame* frame = openPage(Kind::Day, kDayKey, "Dear diary");
    qb::TRichEdit& edit = *frame->RichEdit;
    edit.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &edit; }));
    // The window's clipboard watcher counts how often it asked the clipboard, which is how this
    // test sees a question.
    auto* state = main->findChild<qb::ClipboardTextState*>();
    ASSERT_NE(state, nullptr);
    QClipboard* clipboard = QGuiApplication::clipboard();

    struct Step {
        const char* what;
        std::function<void()> change;
        bool pasteEnabled;
    };
    // The steps take the clipboard between empty and holding text, once through the page's own
    // Copy, so Paste must follow each change.
    const std::vector<Step> steps = {
        {"emptied", [clipboard] { clipboard->clear(); }, false},
        {"text put on it", [clipboard] { clipboard->setText(QStringLiteral("pasted")); }, true},
        {"copied from the page",
         [&edit] {
             edit.setSelStart(0);
             edit.setSelLength(4);
             QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
             edit.setSelLength(0);
         },
         true},
        {"emptied again", [clipboard] { clipboard->clear(); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        main->ActionListUpdate();
        EXPECT_EQ(main->PasteAction->isEnabled(), step.pasteEnabled);
        // The count is taken after the one update that follows the change; the nine keys typed
        // next, each with its update, must not raise it.
        const int asked = state->Queries();
        // Typing, with the idle update after every key.
        for (const QChar c : QStringLiteral(" typed on")) {
            QTest::keyClick(&edit, c.toLatin1());
            main->ActionListUpdate();
        }
        EXPECT_EQ(state->Queries(), asked) << "the clipboard was asked while typing";
        EXPECT_EQ(main->PasteAction->isEnabled(), step.pasteEnabled);
    }
}

// --- Save and Delete Entry ---

TEST_F(PageActionsTest, SaveWritesEitherKindOfPageEnciphered) {
    // Both kinds go through the same Save. The loop leaves the day page open when the document
    // page opens, so each kind is saved from a page of its own.
    for (Kind kind : {Kind::Day, Kind::Document}) {
        const QString key = kind == Kind::Day ? kDayKey : kDocumentName;
        TBaseEditorFrame* frame = openPage(kind, key, "Dear diary");
        QTest::keyClicks(frame->RichEdit, "Quill ");
        // A second snapshot, so that Undo is enabled before the save and can be seen to go dark
        // after it.
        frame->TakeUndoSnapshot();
        main->ActionListUpdate();
        ASSERT_TRUE(main->SaveAction->isEnabled());
        ASSERT_TRUE(main->UndoAction->isEnabled());

        main->SaveAction->trigger();
        const std::string stored = storedText(kind, key);
        // rfind at position 0 tests only whether the stored text starts with "{\rtf"; it must not,
        // since it is stored enciphered.
        EXPECT_NE(stored.rfind("{\\rtf", 0), 0u) << "enciphered";
        // Deciphering with the same cipher must give back the typed text.
        EXPECT_NE(EntryCipher->DecryptString(stored).find("Quill"), std::string::npos);
        EXPECT_FALSE(frame->IsModified());
        EXPECT_EQ(main->StatusText(), "Entry was Saved.");
        main->ActionListUpdate();
        EXPECT_FALSE(main->SaveAction->isEnabled());
        // A save leaves no undo or redo steps: the saved text is the only snapshot.
        EXPECT_FALSE(main->UndoAction->isEnabled());
        EXPECT_FALSE(main->RedoAction->isEnabled());
    }
}

// The answer No must leave the row in the table and the page open and current.
TEST_F(PageActionsTest, DeleteAsksFirstAndNoLeavesEverything) {
    for (Kind kind : {Kind::Day, Kind::Document}) {
        const QString key = kind == Kind::Day ? kDayKey : kDocumentName;
        TBaseEditorFrame* frame = openPage(kind, key, "Dear diary");
        boxes.shown.clear();
        boxes.messageAnswers = {qb::MessageResult::No};
        main->ActionListUpdate();
        main->DeleteEntryAction->trigger();
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.shown.size(), 1u);
        const auto& box = boxes.shown[0];
        EXPECT_EQ(box.title, "Confirm Delete Entry");
        // The question is a fixed line, five spaces and CR LF, then the page's title label: the
        // day's long date or the document's name.
        EXPECT_EQ(box.text, "Are you sure you want to delete this entry?     \r\n" +
                                frame->TitleLabel->text());
        EXPECT_EQ(box.buttons, qb::MessageButtons::YesNo);
        EXPECT_EQ(box.icon, qb::MessageIcon::Question);
        EXPECT_TRUE(
            box.text.endsWith(kind == Kind::Day ? "March  5, 2005 - Saturday" : kDocumentName));
        EXPECT_TRUE(hasRow(kind, key));
        EXPECT_EQ(main->CurrentEditor(), frame);
    }
}

// A neighbour opens first so that closing the deleted page leaves a page to select.
TEST_F(PageActionsTest, DeleteFromInsideThePageClosesItOnlyAfterTheCommandReturned) {
    for (Kind kind : {Kind::Day, Kind::Document}) {
        const QString key = kind == Kind::Day ? kDayKey : kDocumentName;
        TBaseEditorFrame* neighbour = openPage(Kind::Day, QStringLiteral("20050301"), "before");
        QPointer<TBaseEditorFrame> frame = openPage(kind, key, "Dear diary");
        boxes.messageAnswers = {qb::MessageResult::Yes};
        main->ActionListUpdate();

        // The delete is triggered from inside the page's own context-menu event, as a menu on the
        // page would run it.
        InsidePage inside(frame, main->DeleteEntryAction);
        frame->RichEdit->installEventFilter(&inside);
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
        QCoreApplication::sendEvent(frame->RichEdit, &click);

        // Right after the command returns the page still exists, yet its row is already gone; only
        // when queued events run is the page closed and its neighbour selected.
        EXPECT_TRUE(inside.frameAliveAfterAction);
        EXPECT_FALSE(hasRow(kind, key)) << "deleted at once";
        QCoreApplication::processEvents();
        EXPECT_TRUE(frame.isNull()) << "closed once the command has returned";
        EXPECT_EQ(main->CurrentEditor(), neighbour) << "its neighbour selected";
        EXPECT_EQ(main->StatusText(), "Entry was Deleted.");
        // Closes both pages so the next kind starts with no pages; the neighbour's row is kept,
        // and addRow then passes it over.
        main->CloseAllPages();
    }
}

// Inside the question the current tab is closed, as a timer or a hot key could do. The Delete that
// was asked about must then delete neither that page's row nor the neighbour, which has become
// current.
TEST_F(PageActionsTest, APageClosedWhileTheQuestionIsOpenIsNotDeleted) {
    // The question's own message loop lets a timer or a hot key close the page.
    struct ClosingDialogs : qb::ScriptedDialogs {
        TMainForm* main = nullptr;
        qb::MessageResult messageBox(const QString& text, const QString& title,
                                     qb::MessageButtons buttons, qb::MessageIcon icon) override {
            main->ExecuteAction(main->CloseTabAction);
            return qb::ScriptedDialogs::messageBox(text, title, buttons, icon);
        }
    } closing;
    closing.main = main.get();
    TBaseEditorFrame* neighbour = openPage(Kind::Day, QStringLiteral("20050301"), "before");
    openPage(Kind::Day, kDayKey, "Dear diary");
    main->ActionListUpdate();
    main->DeleteEntryAction->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(closing.shown.size(), 1u);
    EXPECT_TRUE(hasRow(Kind::Day, kDayKey));
    EXPECT_EQ(main->CurrentEditor(), neighbour) << "the neighbour neither deleted nor closed";
    EXPECT_TRUE(hasRow(Kind::Day, QStringLiteral("20050301")));
}

// The connection is reopened forced read-only, so the delete fails after a Yes. The second answer,
// Ok, is for the failure's message.
TEST_F(PageActionsTest, AFailedDeleteIsShownAndThePageStaysOpen) {
    TBaseEditorFrame* frame = openPage(Kind::Day, kDayKey, "Dear diary");
    // The file became read-only while the program ran.
    module->ADOConnection1.Close();
    module->ADOConnection1.SetForceReadOnly(true);
    module->OpenDatabase();
    boxes.messageAnswers = {qb::MessageResult::Yes, qb::MessageResult::Ok};
    main->ActionListUpdate();
    main->DeleteEntryAction->trigger();
    QCoreApplication::processEvents();
    // Two boxes, the question and then a failure message of another title; the page stays current
    // and its row stays in the table.
    ASSERT_EQ(boxes.shown.size(), 2u) << "the question, then the failure";
    EXPECT_NE(boxes.shown[1].title, "Confirm Delete Entry");
    EXPECT_EQ(main->CurrentEditor(), frame);
    EXPECT_TRUE(hasRow(Kind::Day, kDayKey));
}

// Unsaved typing, a read-only database and no folder that can take a rescue file: closing the main
// window must be refused.
TEST_F(PageActionsTest, AtTheEndAPageWhoseTextCanBeKeptNowhereKeepsTheProgramOpen) {
    TBaseEditorFrame* frame = openPage(Kind::Day, kDayKey, "Dear diary");
    frame->RichEdit->textCursor().insertText(QStringLiteral("typed, "));
    ASSERT_TRUE(frame->IsModified());
    module->ADOConnection1.Close();
    module->ADOConnection1.SetForceReadOnly(true);
    module->OpenDatabase();
    // No folder takes the rescue file either.
    const QString savedFolder = AppFolder;
    // AppFolder, HOME and XDG_RUNTIME_DIR all point at a folder that does not exist, so each of
    // these places fails as a home for the rescue file.
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QString nowhere = AppFolder + QStringLiteral("no such folder/");
    AppFolder = nowhere;
    qputenv("HOME", nowhere.toUtf8());
    qputenv("XDG_RUNTIME_DIR", nowhere.toUtf8());
    const bool closed = main->close();
    // Everything is restored right after close and before any ASSERT below, so a failed ASSERT,
    // which returns, still leaves the process settings as they were.
    AppFolder = savedFolder;
    qputenv("HOME", savedHome);
    // qgetenv gives a null array for an unset variable; it is unset again then, because qputenv
    // would leave it set but empty.
    savedRuntime.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", savedRuntime);

    EXPECT_FALSE(closed);
    EXPECT_FALSE(qb::quitRequested());
    EXPECT_EQ(main->CurrentEditor(), frame);
    EXPECT_TRUE(frame->IsModified());
    ASSERT_FALSE(boxes.shown.empty());
    // The last box shown is the one that says the page stays open.
    EXPECT_NE(boxes.shown.back().text.indexOf("The page stays open"), -1);
}

// --- Find bar ---

class FindBarTest : public PageActionsTest {
  protected:
    // A fatal failure in the base SetUp returns only from it, so the window is shown only when
    // setup succeeded.
    void SetUp() override {
        PageActionsTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        showActive();
    }

    qb::TRichEdit* openText(const std::string& plain) {
        return openPage(Kind::Day, kDayKey, plain)->RichEdit;
    }

    // The field is either white with black text (found, or nothing to find) or the program's
    // background colour with white text (nothing found). The expectation checks that exactly one
    // of these holds, and the function returns true for white.
    bool fieldFound() const {
        const QPalette palette = main->FindEdit->palette();
        const bool white = palette.color(QPalette::Base) == QColor(Qt::white) &&
                           palette.color(QPalette::Text) == QColor(Qt::black);
        const bool dark = palette.color(QPalette::Base) == qb::toQColor(BackgroundColor) &&
                          palette.color(QPalette::Text) == QColor(Qt::white);
        EXPECT_NE(white, dark);
        return white;
    }
};

// Each key typed into the field searches again from the top of "Dear diary, dear friend.", without
// regard to case: "d" selects the first letter, "dear" the first word, "Diary" starts at 5. The
// "x" finds nothing, which leaves an empty selection at 5, darkens the field and plays the one
// failure sound; the backspace finds it again.
TEST_F(FindBarTest, TypingSearchesFromTheTopAndDarkensTheFieldWhenNothingIsFound) {
    qb::TRichEdit* edit = openText("Dear diary, dear friend.");
    main->FindAction->trigger();
    struct Step {
        const char* keys;  // typed into the field; "\b" is a backspace, "" selects all first
        QString field;
        int selStart, selLength;
        bool found;
    };
    const Step steps[] = {
        {"d", "d", 0, 1, true},       {"ear", "dear", 0, 4, true},
        {"", "Diary", 5, 5, true},  // case does not matter
        {"x", "Diaryx", 5, 0, false}, {"\b", "Diary", 5, 5, true},
    };
    for (const Step& s : steps) {
        // An empty key string stands for selecting the field's text and typing the whole field
        // over it.
        if (*s.keys == '\0') {
            main->FindEdit->selectAll();
            QTest::keyClicks(main->FindEdit, s.field);
        } else if (*s.keys == '\b') {
            QTest::keyClick(main->FindEdit, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(main->FindEdit, QString::fromLatin1(s.keys));
        }
        ASSERT_EQ(main->FindEdit->text(), s.field);
        EXPECT_EQ(edit->SelStart(), s.selStart) << s.keys;
        EXPECT_EQ(edit->SelLength(), s.selLength) << s.keys;
        EXPECT_EQ(fieldFound(), s.found) << s.keys;
    }
    EXPECT_EQ(balloons(), 1);

    // A key that changes nothing searches again from the top.
    edit->setSelStart(12);
    QTest::keyClick(main->FindEdit, Qt::Key_Left);
    EXPECT_EQ(edit->SelStart(), 5);
    EXPECT_EQ(edit->SelLength(), 5);
}

// "ONE" matches at 0, 8 and 16 of this text. Find Again steps 8, 16 and then wraps round to 0 and
// 8, and it uses the field's text even though the bar was never shown.
TEST_F(FindBarTest, FindAgainGoesOnAndWrapsRoundPastTheEnd) {
    qb::TRichEdit* edit = openText("one two one two one");
    main->FindEdit->setText(QStringLiteral("ONE"));
    // From the caret at the top on; also while the bar is hidden, with the text last left in
    // the field.
    for (int expected : {8, 16, 0, 8}) {
        main->FindAgainAction->trigger();
        EXPECT_EQ(edit->SelStart(), expected);
        EXPECT_EQ(edit->SelLength(), 3);
        EXPECT_TRUE(fieldFound());
    }
    // From the end of the text the range runs past it and the search starts at the top.
    edit->setSelStart(edit->GetTextLen());
    main->FindAgainAction->trigger();
    EXPECT_EQ(edit->SelStart(), 0);
    EXPECT_EQ(balloons(), 0);

    // A text not on the page leaves an empty selection, the dark field and one failure sound.
    main->FindEdit->setText(QStringLiteral("three"));
    main->FindAgainAction->trigger();
    EXPECT_EQ(edit->SelLength(), 0);
    EXPECT_FALSE(fieldFound());
    EXPECT_EQ(balloons(), 1);
}

// The page holds "café" twice: first as "e" followed by a combining mark, then as a single letter.
// The first match starts at 3 and is five characters, the letter and its mark; the second starts
// at 18 and is four.
TEST_F(FindBarTest, AnAccentKeptApartInThePageIsFoundAndSelectedWhole) {
    qb::TRichEdit* edit = openText("{\\rtf1\\ansi un cafe\\u769? noir, un caf\\'e9}");
    main->FindEdit->setText(QStringLiteral("café"));
    main->FindAgainAction->trigger();
    EXPECT_EQ(edit->SelStart(), 3);
    EXPECT_EQ(edit->SelLength(), 5) << "the letter and its mark";
    main->FindAgainAction->trigger();
    EXPECT_EQ(edit->SelStart(), 18);
    EXPECT_EQ(edit->SelLength(), 4);
    EXPECT_TRUE(fieldFound());
}

// Each case sets a plain page and a field text, and End in the field, a key that changes nothing,
// runs the search from the top. The selection is the page's own spelling, so its length may differ
// from the typed one: "strasse" selects the six characters of "Straße", and "stras" selects
// "Straß".
TEST_F(FindBarTest, TurkishIsAndTheSharpSFindEachOtherAndSelectTheWordAsItStands) {
    qb::TRichEdit* edit = openText("x");
    main->FindAction->trigger();
    const struct {
        const char16_t* page;
        const char16_t* typed;
        int start;                 // -1: the caret stays
        const char16_t* selected;  // nothing when the text is not found
    } cases[] = {
        {u"Gezi İstanbul'da", u"istanbul", 5, u"İstanbul"},
        {u"gezi istanbul", u"İSTANBUL", 5, u"istanbul"},
        {u"gezi i\u0307stanbul", u"İstanbul", 5, u"i\u0307stanbul"},  // "İ" in lower case
        {u"Bu IŞIK yandı", u"ışık", 3, u"IŞIK"},
        {u"bir ışık", u"IŞIK", 4, u"ışık"},
        {u"güzel kadın", u"KADIN", 6, u"kadın"},
        {u"Die Straße", u"strasse", 4, u"Straße"},
        {u"Die Strasse", u"straße", 4, u"Strasse"},
        {u"DIE STRAẞE", u"strasse", 4, u"STRAẞE"},
        {u"die straße", u"STRAẞE", 4, u"straße"},
        {u"Die Straße", u"stras", 4, u"Straß"},  // typed as far as half the "ß"
        {u"Die Straße", u"se", 8, u"ße"},
        {u"Die Strase", u"straße", -1, nullptr},
    };
    for (const auto& c : cases) {
        const QString page = QString::fromUtf16(c.page);
        SCOPED_TRACE(page.toStdString() + " / " + QString::fromUtf16(c.typed).toStdString());
        edit->setPlainText(page);
        main->FindEdit->setText(QString::fromUtf16(c.typed));
        QTest::keyClick(main->FindEdit, Qt::Key_End);
        const QString selected = c.selected ? QString::fromUtf16(c.selected) : QString();
        EXPECT_EQ(fieldFound(), c.selected != nullptr);
        // A start of -1 marks a text that is not found: the caret is not checked, and the
        // selection must be empty.
        if (c.start >= 0) {
            EXPECT_EQ(edit->SelStart(), c.start);
        }
        EXPECT_EQ(edit->SelLength(), selected.size());
        EXPECT_EQ(edit->textCursor().selectedText().toStdString(), selected.toStdString());
    }
}

// "Straße, STRASSE, straße" has matches of length 6 at 0, 7 at 8 and 6 at 17. Find Again must
// start after each whole match, whatever its length, and then wrap to 0 with no failure sound.
TEST_F(FindBarTest, FindAgainGoesOnAfterAWordSpeltOtherwise) {
    qb::TRichEdit* edit = openText("x");
    edit->setPlainText(QStringLiteral("Straße, STRASSE, straße"));
    main->FindAction->trigger();
    main->FindEdit->setText(QStringLiteral("strasse"));
    QTest::keyClick(main->FindEdit, Qt::Key_End);
    const std::pair<int, int> selections[] = {{0, 6}, {8, 7}, {17, 6}, {0, 6}};
    for (const auto& [start, length] : selections) {
        EXPECT_EQ(edit->SelStart(), start);
        EXPECT_EQ(edit->SelLength(), length);
        main->FindAgainAction->trigger();
    }
    EXPECT_EQ(balloons(), 0);
}

// After a failed search leaves the field dark, an empty field makes Find Again clear the dark
// colour and collapse the selection to its start (2, length 0), with no sound.
TEST_F(FindBarTest, AnEmptySearchTextClearsTheSelectionAndTheDarkField) {
    qb::TRichEdit* edit = openText("Dear diary");
    main->FindEdit->setText(QStringLiteral("zzz"));
    main->FindAgainAction->trigger();
    ASSERT_FALSE(fieldFound());
    ASSERT_EQ(balloons(), 1);
    main->FindEdit->clear();
    edit->setSelStart(2);
    edit->setSelLength(3);
    main->FindAgainAction->trigger();
    EXPECT_TRUE(fieldFound());
    EXPECT_EQ(edit->SelStart(), 2);
    EXPECT_EQ(edit->SelLength(), 0);
    EXPECT_EQ(balloons(), 1) << "no sound for an empty text";
}

// With no page open, Find and Find Again leave the bar hidden. With a page, Find shows the bar
// with the field's old text selected, and F3 in the field finds "diary" at 5.
TEST_F(FindBarTest, ShownAndHiddenByFindEscAndTheCloseImage) {
    main->FindEdit->setText(QStringLiteral("diary"));
    main->FindAction->trigger();
    main->FindAgainAction->trigger();
    EXPECT_TRUE(main->FindPanel->isHidden()) << "no page: nothing";

    qb::TRichEdit* edit = openText("Dear diary");
    main->ActionListUpdate();
    main->FindAction->trigger();
    ASSERT_FALSE(main->FindPanel->isHidden());
    EXPECT_EQ(main->FindEdit->selectedText(), "diary");
    QTest::keyClick(main->FindEdit, Qt::Key_F3);  // its press ran Find Again
    EXPECT_EQ(edit->SelStart(), 5);
    EXPECT_EQ(edit->SelLength(), 5);
    EXPECT_FALSE(main->FindPanel->isHidden());

    QTest::keyClick(main->FindEdit, Qt::Key_Escape);
    EXPECT_TRUE(main->FindPanel->isHidden());
    EXPECT_EQ(main->FindEdit->text(), "diary") << "the field keeps its text";
    // Focus can be nowhere when the window is not active, so the check runs only when some widget
    // has it.
    if (QApplication::focusWidget()) {
        EXPECT_EQ(QApplication::focusWidget(), edit);
    }

    // Find toggles the bar: pressed with the bar open, it hides it.
    main->FindAction->trigger();
    main->FindAction->trigger();
    EXPECT_TRUE(main->FindPanel->isHidden()) << "Ctrl+F with the bar open hides it";

    main->FindAction->trigger();
    // The close image hides the bar on a press followed by a release.
    main->ButtonImageMouseDown(main->CloseFindImage);
    main->ButtonImageMouseUp(main->CloseFindImage);
    EXPECT_TRUE(main->FindPanel->isHidden());
}

// --- Undo history through the commands ---

class UndoTest : public PageActionsTest {
  protected:
    // Types and lets the page's own 200-ms tracker see more than a second of stillness.
    void typeAndWait(TBaseEditorFrame* frame, const char* text) {
        // The 1201 ms after the last key is the stillness that, in the snapshot test below, is
        // first enough to take a snapshot, where 999 ms is not.
        QTest::keyClicks(frame->RichEdit, QString::fromLatin1(text));
        clock.advance(1201);
    }

    qb::ManualClock clock;
};

TEST_F(UndoTest, SnapshotOnlyAfterMoreThanASecondOfStillnessWhateverTheTickCount) {
    // Five seconds in; past 2^31 ms (24.8 days); just before the 32-bit count wraps.
    const std::uint32_t starts[] = {5000u, 0x80000000u - 400u, 0xFFFFFFFFu - 400u};
    std::uint32_t now = 0;
    for (std::uint32_t start : starts) {
        // now follows the clock, so each advance is the unsigned gap to the next start; the starts
        // rise, so the gap never wraps.
        clock.advance(start - now);
        now = start;
        TBaseEditorFrame* frame = openPage(Kind::Day, kDayKey, "Dear diary");
        // One key and 999 ms of stillness: the history stays at the loaded text (index 1) and Undo
        // stays disabled.
        QTest::keyClicks(frame->RichEdit, "a");
        clock.advance(999);
        main->ActionListUpdate();
        EXPECT_EQ(frame->iIdxUndo, 1) << start;
        EXPECT_FALSE(main->UndoAction->isEnabled()) << start;
        // A second key restarts the wait: 999 ms after it there is still no snapshot; 202 ms more,
        // 1201 in all, takes snapshot 2.
        QTest::keyClicks(frame->RichEdit, "b");  // the second starts again
        clock.advance(999);
        EXPECT_EQ(frame->iIdxUndo, 1) << start;
        clock.advance(202);
        main->ActionListUpdate();
        EXPECT_EQ(frame->iIdxUndo, 2) << start;
        EXPECT_TRUE(main->UndoAction->isEnabled()) << start;
        // The three advances of this round, so the next gap is taken from where the clock really
        // stands.
        now += 999 + 999 + 202;
        // Closes the page and deletes the row, so each round opens its page on a fresh row with a
        // fresh history.
        main->CloseAllPages();
        module->EntryTable.Locate("sYYYYMMDD", kDayKey.toStdString());
        module->EntryTable.Delete();
    }
}

TEST_F(UndoTest, RedoRightAfterTypingKeepsTheTyping) {
    clock.advance(5000);
    TBaseEditorFrame* frame = openPage(Kind::Day, kDayKey, "Dear diary");
    // Two snapshots after the loaded text give index 3; two Undos bring it back to 1, leaving Redo
    // enabled.
    typeAndWait(frame, "one ");
    typeAndWait(frame, "two ");
    main->ActionListUpdate();
    main->UndoAction->trigger();
    main->UndoAction->trigger();
    main->ActionListUpdate();
    ASSERT_EQ(frame->iIdxUndo, 1);
    ASSERT_TRUE(main->RedoAction->isEnabled());

    // Typed less than a second before Redo, so no snapshot holds it yet; Redo must keep the
    // typing, not go back to a saved snapshot.
    QTest::keyClicks(frame->RichEdit, "fresh");  // less than a second before the Redo
    main->RedoAction->trigger();
    EXPECT_NE(frame->RichEdit->toPlainText().indexOf("fresh"), -1);
    // Once the wait has passed, the typing is the newest snapshot: nothing is left to redo, and
    // one Undo takes it away.
    clock.advance(1201);
    main->ActionListUpdate();
    EXPECT_FALSE(main->RedoAction->isEnabled()) << "the typing is the newest snapshot";
    main->UndoAction->trigger();
    EXPECT_EQ(frame->RichEdit->toPlainText().indexOf("fresh"), -1);
}

TEST_F(UndoTest, LongTextsKeepFewSnapshots) {
    struct Case {
        int length;  // characters of the text
        // The newest index reached (the loaded text is the first) and the lower bound then.
        std::vector<std::pair<int, int>> steps;
    };
    // Each pair is the newest index reached and the lowest index kept then. The longer the text,
    // the fewer snapshots are kept: at 2000000 characters the lowest rises one for each new
    // snapshot; at 120000 it jumps by six, from 0 to 6 and then to 12.
    const Case cases[] = {
        {2000000, {{5, 0}, {6, 1}, {7, 2}}},              // budget 2: a window of five
        {600000, {{5, 0}, {6, 1}}},                       // 0.5 ties to 0: budget 2
        {120000, {{10, 0}, {11, 6}, {16, 6}, {17, 12}}},  // 2.5 ties to 2: budget 10
        {30000, {{50, 0}, {51, 46}}},                     // budget 50
    };
    clock.advance(5000);
    for (const Case& c : cases) {
        TBaseEditorFrame* frame = openRtfPage(Kind::Day, kDayKey, longRtf(c.length));
        // Checks that longRtf's count matches the control's, which the budgets depend on.
        ASSERT_EQ(frame->RichEdit->GetTextLen(), c.length);
        for (const auto& [newest, bound] : c.steps) {
            while (frame->iMaxUndo < newest) {
                // Snapshots are taken directly, with no typing or waiting, until the newest index
                // is reached.
                frame->TakeUndoSnapshot();  // as a formatting command takes it
            }
            EXPECT_EQ(frame->iMinUndo, bound) << c.length << " at " << newest;
        }
        const int bound = c.steps.back().second;
        // Sixty Undos is more than any case's history, so Undo stops at the oldest snapshot kept,
        // one above the lowest index, and that slot must still be in use.
        for (int i = 0; i < 60; ++i) {
            main->UndoAction->trigger();
        }
        EXPECT_EQ(frame->iIdxUndo, bound + 1) << c.length;
        EXPECT_TRUE(frame->UndoHistory[static_cast<std::size_t>(frame->iIdxUndo)].Used);
        main->CloseAllPages();
        module->EntryTable.Locate("sYYYYMMDD", kDayKey.toStdString());
        module->EntryTable.Delete();
    }
}

}  // namespace
