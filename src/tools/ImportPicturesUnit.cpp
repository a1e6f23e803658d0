/*
 * The picture import dialog: a folder tree chooses a folder, its JPG and BMP files fill a
 * two-column list, and the selected rows are imported and tied either to entries by file date, to
 * one day's entry or to an "other" document. Button1Click starts a qb::LongWork run, takes the
 * listed folder and the selected rows as they stand, and hands them to qb::PictureImporter
 * together with this form, whose methods from pictureTarget to goOn answer it during the import.
 * run_ points at the running work only while importPictures is under way, so goOn lets messages
 * through then and says stop otherwise; done asks that work to stop. The list is sorted by hand
 * through the namespace-wide SortColumn, SortAscending and SortByDate, which ListViewCompare
 * reads.
 */
#include "tools/ImportPicturesUnit.h"

#include "platform/core/Color.h"
#include "platform/core/Dialogs.h"
#include "platform/files/Files.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/FolderTree.h"
#include "platform/ui/Guard.h"
#include "platform/ui/OverrideCursor.h"
#include "program/ProgramState.h"
#include "store/DatabaseUnit.h"
#include "tools/ToolStatusBar.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace ImportPicturesUnit {
// The column the list was last sorted by; a click on this same column flips SortAscending instead
// of starting over.
int SortColumn = 0;
// Starts false, so the first click on column 0 flips it and sorts ascending, while a first click
// on column 1 leaves it false and sorts descending.
bool SortAscending = false;
// Set by ListViewColumnClick from the clicked column's caption; makes sortText reorder the date
// text.
bool SortByDate = false;
}  // namespace ImportPicturesUnit

namespace {

using namespace ImportPicturesUnit;

// One format for the list's date column, the date picker and the finished message; sortText relies
// on its fixed positions: month at 0, day at 3, year at 6.
constexpr char kDateFormat[] = "MM/dd/yyyy";
constexpr qb::TColor kEvenRowColor = 0x00F9EFEC;
// A row shows its file's name as a user reads it and keeps the name the file goes by here.
constexpr int kFileNameRole = Qt::UserRole;

// The rows with an even index get the list's light tint.
class EvenRowDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    // Only the background brush is changed after the base fills in the option; the row index
    // counts from 0 in display order, so the first, third, fifth rows are tinted, and after a sort
    // the tint stays with the position, not the file.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.row() % 2 == 0) {
            option->backgroundBrush = qb::toQColor(kEvenRowColor);
        }
    }
};

// Column 0 shows the name as qb::shownFileName gives it and column 1 the modification date; the
// name itself is kept under kFileNameRole so a path can be built from it later. The caller owns
// the item until it is added to the list.
QTreeWidgetItem* pictureRow(const qb::FileEntry& file) {
    auto* row = new QTreeWidgetItem(QStringList{
        qb::shownFileName(file.name), file.modified.toString(QString::fromLatin1(kDateFormat))});
    row->setData(0, kFileNameRole, file.name);
    return row;
}

// Reads back the stored name, never the shown caption; ListViewDblClick and selectedPictures build
// on this.
QString fileNameOf(const QTreeWidgetItem& row) {
    return row.data(0, kFileNameRole).toString();
}

// Only the last three characters count, upper-cased: "a.jpg" and "B.BMP" are listed, "c.jpeg" is
// not.
bool isListedPicture(const QString& name) {
    const QString ending = name.right(3).toUpper();
    return ending == QLatin1String("JPG") || ending == QLatin1String("BMP");
}

// Letters folded in ASCII only; on a common prefix the shorter text is smaller.
int compareTextAscii(const QString& a, const QString& b) {
    // Only A to Z are lowered; every other character compares by its UTF-16 code unit, so accented
    // letters are not folded.
    auto fold = [](QChar c) {
        const char16_t u = c.unicode();
        return u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
    };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = fold(a[i]);
        const char16_t y = fold(b[i]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    // For example "abc" against "abcd": the first three match, so the shorter "abc" gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

QString sortText(const QTreeWidgetItem& item) {
    // Column 0 is the caption; column n is sub-item n - 1.
    const QString text = item.text(SortColumn);
    // The reordering takes characters at fixed offsets, so it sorts correctly only for texts in
    // the exact ten-character kDateFormat layout.
    if (!SortByDate) {
        return text;
    }
    // "mm/dd/yyyy" compares as "yyyymmdd".
    return text.mid(6, 4) + text.mid(0, 2) + text.mid(3, 2);
}

// Singular wording for one failure; finishedText calls this only when failed is above zero.
QString notCopiedText(int failed) {
    return failed == 1 ? QStringLiteral("1 picture could not be copied.")
                       : QStringLiteral("%1 pictures could not be copied.").arg(failed);
}

}  // namespace

// The ASCII-folded order of the two rows' sort texts, negated when SortAscending is false so the
// same comparison serves both directions.
int ListViewCompare(const QTreeWidgetItem& item1, const QTreeWidgetItem& item2) {
    const int order = compareTextAscii(sortText(item1), sortText(item2));
    return SortAscending ? order : -order;
}

TImportPicturesForm::TImportPicturesForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ImportPicturesForm"));
    setWindowTitle(QStringLiteral("Import Pictures"));
    buildLayout();
    resize(637, 499);
    setMinimumSize(567, 408);

    // Set before dateChanged is connected, so putting today's date in does not check
    // OneEntryRadioButton.
    DateTimePicker->setDate(QDate::currentDate());
    connect(ShellTreeView, &qb::FolderTree::selectedPathChanged, this,
            qb::guarded([this] { ShellTreeViewChange(); }));
    connect(ListView, &QTreeWidget::itemDoubleClicked, this,
            qb::guarded([this] { ListViewDblClick(); }));
    connect(ListView->header(), &QHeaderView::sectionClicked, this,
            qb::guarded([this](int column) { ListViewColumnClick(column); }));
    // The menu opens at the clicked point, mapped from the viewport's coordinates, where the
    // request's point is given, to the screen.
    connect(ListView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        ListViewPopupMenu->popup(ListView->viewport()->mapToGlobal(at));
    });
    connect(SelectAllMenuItem, &QAction::triggered, this,
            qb::guarded([this] { SelectAllMenuItemClick(); }));
    connect(DateTimePicker, &QDateEdit::dateChanged, this,
            qb::guarded([this] { DateTimePickerChange(); }));
    connect(Button1, &QPushButton::clicked, this, qb::guarded([this] { Button1Click(); }));
    connect(CloseBitButton, &QPushButton::clicked, this,
            qb::guarded([this] { CloseBitButtonClick(); }));
}

TImportPicturesForm::~TImportPicturesForm() = default;

void TImportPicturesForm::buildLayout() {
    ShellTreeView = new qb::FolderTree(this);
    ShellTreeView->setObjectName(QStringLiteral("ShellTreeView"));
    ShellTreeView->setContextMenuPolicy(Qt::PreventContextMenu);  // its popup menu is empty

    ListView = new QTreeWidget(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setHeaderLabels({QStringLiteral("File Name"), QStringLiteral("File Date")});
    ListView->setColumnWidth(0, 170);
    ListView->setColumnWidth(1, 80);
    ListView->setRootIsDecorated(false);
    ListView->setUniformRowHeights(true);
    ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's own sorting stays off: ListViewColumnClick reorders the rows itself with
    // ListViewCompare.
    ListView->setSortingEnabled(false);
    ListView->header()->setSectionsClickable(true);
    ListView->header()->setSortIndicatorShown(false);
    ListView->setItemDelegate(new EvenRowDelegate(ListView));
    ListView->setContextMenuPolicy(Qt::CustomContextMenu);

    ListViewPopupMenu = new QMenu(this);
    ListViewPopupMenu->setObjectName(QStringLiteral("ListViewPopupMenu"));
    SelectAllMenuItem = ListViewPopupMenu->addAction(QStringLiteral("Select &All"));
    SelectAllMenuItem->setObjectName(QStringLiteral("SelectAllMenuItem"));
    SelectAllMenuItem->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    SelectAllMenuItem->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ListView->addAction(SelectAllMenuItem);  // Ctrl+A also works without the menu open

    // Puts a caption label above a widget in a column of its own, the widget taking all the spare
    // height.
    auto headed = [this](const QString& heading, QWidget* body) {
        auto* box = new QWidget(this);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addWidget(new QLabel(heading, box));
        column->addWidget(body, 1);
        return box;
    };
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(
        headed(QStringLiteral("Select the Folder to Import Pictures From"), ShellTreeView));
    splitter->addWidget(
        headed(QStringLiteral("Select the Individual Pictures to Import"), ListView));
    splitter->setChildrenCollapsible(false);
    splitter->setSizes({300, 300});

    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    options->setObjectName(QStringLiteral("OptionsGroupBox"));
    // Fusion sets a group's title above its frame; this one sits on the frame's top line.
    options->setStyleSheet(QStringLiteral(
        "QGroupBox#OptionsGroupBox { border: 1px solid palette(mid); border-radius: 2px;"
        " margin-top: 6px; padding-top: 4px; }"
        "QGroupBox#OptionsGroupBox::title { subcontrol-origin: margin;"
        " subcontrol-position: top left; left: 8px; padding: 0px 2px; }"));
    FileDateRadioButton = new QRadioButton(
        QStringLiteral(
            "Use the file date of the image to determine the journal entry association."),
        options);
    FileDateRadioButton->setObjectName(QStringLiteral("FileDateRadioButton"));
    // Association by file date is the choice a new dialog starts with.
    FileDateRadioButton->setChecked(true);
    OneEntryRadioButton = new QRadioButton(
        QStringLiteral("Associate the selected image files with this journal entry date:"),
        options);
    OneEntryRadioButton->setObjectName(QStringLiteral("OneEntryRadioButton"));
    DateTimePicker = new QDateEdit(options);
    DateTimePicker->setObjectName(QStringLiteral("DateTimePicker"));
    DateTimePicker->setCalendarPopup(true);
    DateTimePicker->setDisplayFormat(QString::fromLatin1(kDateFormat));
    OtherDocRadioButton = new QRadioButton(
        QStringLiteral("Associate the selected image files with this \"other\" document:"),
        options);
    OtherDocRadioButton->setObjectName(QStringLiteral("OtherDocRadioButton"));
    OtherDocsComboBox = new QComboBox(options);
    OtherDocsComboBox->setObjectName(QStringLiteral("OtherDocsComboBox"));
    // Editable with NoInsert: a typed name is not added to the list, yet it becomes currentText,
    // which pictureTarget hands on as the document.
    OtherDocsComboBox->setEditable(true);
    OtherDocsComboBox->setInsertPolicy(QComboBox::NoInsert);
    OtherDocsComboBox->setMinimumWidth(180);

    // Each choice's date or name sits under its option, indented, so the texts show whole.
    auto indented = [](QWidget* field) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(22, 0, 0, 0);
        row->addWidget(field);
        row->addStretch(1);
        return row;
    };
    auto* column = new QVBoxLayout(options);
    column->setSpacing(3);
    column->addWidget(FileDateRadioButton);
    column->addWidget(OneEntryRadioButton);
    column->addLayout(indented(DateTimePicker));
    column->addWidget(OtherDocRadioButton);
    column->addLayout(indented(OtherDocsComboBox));

    Button1 = new QPushButton(QStringLiteral("&Import"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    qb::EnterPressesButton(Button1);
    CloseBitButton = new QPushButton(QStringLiteral("&Close"), this);
    CloseBitButton->setObjectName(QStringLiteral("CloseBitButton"));
    qb::EnterPressesButton(CloseBitButton);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(CloseBitButton);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(options, 1);
    bottom->addLayout(buttons);

    auto* content = new QVBoxLayout;
    content->addWidget(splitter, 1);
    content->addLayout(bottom);

    StatusBar = qb::ToolStatusBar::layOut(this, content);
    // The progress bar belongs to the status bar; importPictures starts, steps and hides it
    // through StatusBar.
    ProgressBar = StatusBar->progressBar();
}

// Walks DataModule1's shared OtherDocTable from its first row, so it leaves that table's cursor
// past the end. Without DataModule1 the box stays empty.
void TImportPicturesForm::LoadOtherDocNames() {
    OtherDocsComboBox->clear();
    if (DataModule1) {
        qb::db::Table& documents = DataModule1->OtherDocTable;
        for (documents.First(); !documents.Eof(); documents.Next()) {
            OtherDocsComboBox->addItem(documents.FieldByName("Name").AsQString());
        }
    }
    // With names the first is chosen; with none, nothing is chosen and the document option is
    // disabled below.
    OtherDocsComboBox->setCurrentIndex(OtherDocsComboBox->count() > 0 ? 0 : -1);
    OtherDocRadioButton->setEnabled(OtherDocsComboBox->count() > 0);
}

void TImportPicturesForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show the program asks for, not one the window system sends, resets the status text
    // and reopens the tree at the home folder.
    if (!event->spontaneous()) {
        StatusBar->setPanelText(QStringLiteral("Ready."));
        // Pictures are most often somewhere below the user's home folder.
        qb::runGuarded([this] {
            try {
                ShellTreeView->openAt(QDir::homePath());
            } catch (const qb::FileError&) {
                // Without a home folder the tree stays at the file system's root.
            }
        });
    }
}

// Asks the running import, if any, to stop before the dialog closes.
void TImportPicturesForm::done(int result) {
    // Esc, Close and the close box all end here: a running import stops at its next file.
    work_.requestStop();
    QDialog::done(result);
}

void TImportPicturesForm::ShellTreeViewChange() {
    const QString folder = ShellTreeView->selectedPath();
    // The list is hidden while it is refilled, and clearing it also drops the old selection.
    ListView->hide();
    ListView->clear();
    // Recorded so a double-click and the import use the folder the rows came from, even when the
    // tree's selection changes later.
    listedFolder_ = folder;
    QList<QTreeWidgetItem*> rows;
    // An empty path, as when nothing is selected, leaves the list empty.
    if (!folder.isEmpty()) {
        for (const qb::FileEntry& file : qb::listFiles(folder)) {
            if (isListedPicture(file.name)) {
                rows.append(pictureRow(file));
            }
        }
    }
    ListView->addTopLevelItems(rows);
    ListView->show();
}

void TImportPicturesForm::ListViewDblClick() {
    QTreeWidgetItem* row = ListView->currentItem();
    // The current row must also be selected; without a ShowPicture handler nothing is shown.
    if (!row || !row->isSelected() || !ShowPicture) {
        return;
    }
    ShowPicture(listedFolder_ + u'/' + fileNameOf(*row));
}

void TImportPicturesForm::ListViewColumnClick(int column) {
    if (column == SortColumn) {
        SortAscending = !SortAscending;
    }
    SortColumn = column;
    const QString caption = ListView->headerItem()->text(column);
    // Decides by caption, so the "File Date" column sorts by date and "File Name" as text.
    SortByDate = caption.contains(QLatin1String("Date")) || caption.contains(QLatin1String("Dt"));

    // The rows keep their selection and the current row through the sort.
    const QList<QTreeWidgetItem*> selected = ListView->selectedItems();
    QTreeWidgetItem* current = ListView->currentItem();
    // Taking the rows out drops their selection, which is why the selected rows and the current
    // one were saved first; stable_sort keeps rows with equal sort texts in their previous order.
    QList<QTreeWidgetItem*> rows = ListView->invisibleRootItem()->takeChildren();
    std::stable_sort(rows.begin(), rows.end(),
                     [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
                         return ListViewCompare(*a, *b) < 0;
                     });
    ListView->addTopLevelItems(rows);
    for (QTreeWidgetItem* row : selected) {
        row->setSelected(true);
    }
    if (current) {
        // NoUpdate moves only the current row, so the selection just restored is not replaced.
        ListView->selectionModel()->setCurrentIndex(ListView->indexFromItem(current),
                                                    QItemSelectionModel::NoUpdate);
    }
}

void TImportPicturesForm::SelectAllMenuItemClick() {
    ListView->selectAll();
}

void TImportPicturesForm::DateTimePickerChange() {
    OneEntryRadioButton->setChecked(true);
}

void TImportPicturesForm::CloseBitButtonClick() {
    close();
}

// The selected rows in display order, each as its stored file name and the date text shown in
// column 1.
std::vector<qb::ImportPicture> TImportPicturesForm::selectedPictures() const {
    std::vector<qb::ImportPicture> pictures;
    for (int i = 0; i < ListView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = ListView->topLevelItem(i);
        if (row->isSelected()) {
            pictures.push_back({fileNameOf(*row), row->text(1)});
        }
    }
    return pictures;
}

// Handles the Import button: refuses an empty selection, runs the import under a busy cursor and
// then refreshes the calendars and picture list.
void TImportPicturesForm::Button1Click() {
    std::optional<qb::LongWork::Run> run = work_.start();
    if (!run) {
        return;  // an import is running: this click came through its message pumping
    }
    // The rows and the folder as they stand now: the user may pick another folder meanwhile.
    qb::PictureImportOptions options;
    options.store = DataModule1;
    options.readOnly = DatabaseReadOnly;
    options.pictureFolder = AppFolder + QStringLiteral("Pictures/");
    options.folder = listedFolder_;
    options.pictures = selectedPictures();
    // This check comes after the run has started; returning ends that run with the optional.
    if (options.pictures.empty()) {
        qb::dialogs().messageBox(QStringLiteral("No pictures are selected to import.     "),
                                 QStringLiteral("Import Error"), qb::MessageButtons::Ok,
                                 qb::MessageIcon::Warning);
        return;
    }

    {
        // The busy cursor lasts for the import; on any exception the cursor, progress bar and
        // status are put back and the calendars refreshed before the exception goes on.
        qb::OverrideCursor busy(Qt::WaitCursor);
        try {
            importPictures(std::move(options), *run);
        } catch (...) {
            // The pictures copied so far stay; the calendars still show their days.
            busy.restore();
            StatusBar->hideProgress();
            StatusBar->setPanelText(QStringLiteral("Ready."));
            refreshCalendars();
            throw;
        }
        busy.restore();
        refreshCalendars();
    }
    // When the program is ending, the picture list is not refreshed and the status is left as it
    // is.
    if (qb::quitRequested()) {
        return;
    }
    if (RefreshPictureList) {
        RefreshPictureList();
    }
    StatusBar->setPanelText(QStringLiteral("Ready."));
}

// The progress bar is sized to the number of pictures. run_ is cleared by the scope guard even
// when the importer throws, so goOn cannot reach a run that has ended.
void TImportPicturesForm::importPictures(qb::PictureImportOptions options, qb::LongWork::Run& run) {
    StatusBar->startProgress(static_cast<int>(options.pictures.size()));
    qb::PictureImporter::Outcome outcome;
    {
        run_ = &run;
        const auto forget = qScopeGuard([this] { run_ = nullptr; });
        outcome = qb::PictureImporter(std::move(options), *this).importPictures();
    }
    // A stopped import shows no finished box; the progress bar is hidden either way.
    if (!outcome.stopped) {
        qb::dialogs().messageBox(
            finishedText(outcome.failed), QStringLiteral("Import Finished"), qb::MessageButtons::Ok,
            outcome.failed > 0 ? qb::MessageIcon::Warning : qb::MessageIcon::Information);
    }
    StatusBar->hideProgress();
}

qb::PictureTarget TImportPicturesForm::pictureTarget() {
    // The option buttons are read for each file: a change during the import applies to the
    // files after it.
    if (FileDateRadioButton->isChecked()) {
        return {qb::PictureTarget::Kind::FileDate, {}, {}};
    }
    if (OneEntryRadioButton->isChecked()) {
        return {qb::PictureTarget::Kind::OneDay, DateTimePicker->date(), {}};
    }
    // Any state other than the first two options means the document choice, with whatever text the
    // box holds.
    return {qb::PictureTarget::Kind::Document, {}, OtherDocsComboBox->currentText()};
}

void TImportPicturesForm::pictureStarted(const QString& name) {
    StatusBar->setPanelText(QStringLiteral("Importing ") + qb::shownFileName(name));
}

void TImportPicturesForm::pictureDone() {
    StatusBar->stepProgress();
}

bool TImportPicturesForm::replaceExisting(const QString& name) {
    const qb::MessageResult answer = qb::dialogs().messageBox(
        QStringLiteral("This folder already contains a file named \"") + qb::shownFileName(name) +
            QStringLiteral("\".\r\n\r\nWould you like to replace the existing file?     "),
        QStringLiteral("Confirm File Replace"), qb::MessageButtons::YesNo,
        qb::MessageIcon::Warning);
    // Only a Yes answer replaces the existing file.
    return answer == qb::MessageResult::Yes;
}

void TImportPicturesForm::dayRowMade(const QString&) {
    // A new day row is shown in the calendars at once, not only at the end.
    refreshCalendars();
}

bool TImportPicturesForm::goOn() {
    // False whenever no import is running; otherwise what the run's message pumping returns, which
    // turns false once a stop is asked.
    return run_ && run_->letMessagesThrough();
}

QString TImportPicturesForm::finishedText(int failed) {
    // The association as the option buttons stand at the end.
    const qb::PictureTarget target = pictureTarget();
    QString association;
    switch (target.kind) {
        case qb::PictureTarget::Kind::FileDate:
            association = QStringLiteral("with entries based on the picture file date.");
            break;
        case qb::PictureTarget::Kind::OneDay:
            association = QStringLiteral("with the ") +
                          target.day.toString(QString::fromLatin1(kDateFormat)) +
                          QStringLiteral(" entry.");
            break;
        case qb::PictureTarget::Kind::Document:
            association = QStringLiteral("with the ") + target.document + QStringLiteral(" entry.");
            break;
    }
    // Trailing spaces are kept as part of the message text.
    QString text = QStringLiteral("Finished importing pictures for association ") + association +
                   QStringLiteral("    ");
    if (failed > 0) {
        // The failure count goes on its own paragraph after a blank line.
        text += QStringLiteral("\r\n\r\n") + notCopiedText(failed);
    }
    return text;
}

void TImportPicturesForm::refreshCalendars() {
    // A form without a RefreshCalendars handler skips the refresh.
    if (RefreshCalendars) {
        RefreshCalendars();
    }
}
