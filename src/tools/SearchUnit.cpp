/*
 * Runs the search window. TSearchForm builds its widgets and gathers the choices into a
 * SearchOptions. When Start is pressed, it runs a Searcher to the end inside one run of work_,
 * acting as the searcher's observer. The observer calls move a progress bar and status text at
 * most every kProgressIntervalMs and append hits as rows of the TSearchResults model, which a tree
 * view shows with its location column hidden. run_ points at the current run only while
 * Searcher::run is on the stack, and goOn and stopRequested read it. A click or Space on a row
 * opens it through ShowDay, ShowDocument or ShowPicture, chosen by the row's type text.
 */
#include "tools/SearchUnit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <optional>

#include "pages/CalendarUnit.h"
#include "platform/core/Clock.h"
#include "platform/core/Color.h"
#include "platform/core/Dialogs.h"
#include "platform/files/Files.h"
#include "platform/richedit/RichEdit.h"
#include "platform/ui/Application.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/OverrideCursor.h"
#include "platform/ui/WindowPlace.h"
#include "program/ProgramImages.h"
#include "program/ProgramState.h"
#include "program/StaticUnit.h"
#include "store/DatabaseUnit.h"
#include "tools/SearchTerms.h"
#include "tools/ToolTitleStrip.h"

qb::LazyWindow<TSearchForm> SearchForm;

namespace {

// Type texts of the rows. OpenSelectedResult compares a row's type with these same strings to
// choose how to open it, so hitsFound must append exactly these.
const QString kEntry = QStringLiteral("Entry");
const QString kDocument = QStringLiteral("Document");
const QString kPicture = QStringLiteral("Picture");
// Background of rows 0, 2, 4 and so on; odd rows keep the view's own background.
constexpr qb::TColor kEvenRowColor = 0x00F9EFEC;
// FormResize places the progress bar two pixels right of this width, so the bar sits just past
// panel 0.
constexpr int kStatusPanel0Width = 246;
constexpr int kStatusPanel1Width = 50;
// Shared by the progress bar and the picture path text: each is redrawn at most once per this many
// milliseconds.
constexpr int kProgressIntervalMs = 100;

// A count of 1 takes the singular; any other count takes the plural text.
QString unreadableText(int count) {
    return count == 1 ? QStringLiteral("1 entry could not be read")
                      : QStringLiteral("%1 entries could not be read").arg(count);
}

}  // namespace

// --- Results ---

int TSearchResults::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : count();
}

int TSearchResults::columnCount(const QModelIndex& parent) const {
    // Four columns: location, type, entry and excerpt. The view hides column 0, but
    // OpenSelectedResult still reads it.
    return parent.isValid() ? 0 : 4;
}

QVariant TSearchResults::data(const QModelIndex& index, int role) const {
    // A row past the end yields no data.
    if (!index.isValid() || index.row() >= count()) {
        return {};
    }
    if (role == Qt::BackgroundRole) {
        return index.row() % 2 == 0 ? QVariant(qb::toQColor(kEvenRowColor)) : QVariant();
    }
    // Display and tooltip give the same text, so a cut-off excerpt can be read in full on hover.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) {
        return {};
    }
    const Row& r = row(index.row());
    // Any column from 3 upward falls to the excerpt through the default branch.
    switch (index.column()) {
        case 0:
            return r.location;
        case 1:
            return r.type;
        case 2:
            return r.entry;
        default:
            return r.excerpt;
    }
}

QVariant TSearchResults::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    static const char* const captions[] = {"Location", "Type", "Entry", "Excerpt"};
    // Sections outside 0 to 3 have no caption.
    return section >= 0 && section < 4 ? QString::fromLatin1(captions[section]) : QVariant();
}

void TSearchResults::append(Row row) {
    // The insertion is announced around push_back so the view adds the one row at the end without
    // a reset.
    beginInsertRows({}, count(), count());
    rows_.push_back(std::move(row));
    endInsertRows();
}

void TSearchResults::clear() {
    // A reset drops all rows and the view's selection at once.
    beginResetModel();
    rows_.clear();
    endResetModel();
}

// --- Window ---

TSearchForm::TSearchForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("SearchForm"));
    setWindowTitle(QStringLiteral("Search"));
    setFont(qb::calendarFont(8));  // the windows' 8-point face
    resize(818, 521);
    // buildLayout must come first: FormCreate moves ProgressBar into StatusBar and FormResize
    // reads StatusBar's height.
    buildLayout();
    FormCreate();
}

TSearchForm::~TSearchForm() {
    // Asks any search still running in this window to stop.
    work_.requestStop();
}

// Makes a caption strip. buildLayout relies on findChild finding a QLabel in it to show the result
// count.
QWidget* TSearchForm::titleStrip(const QString& caption) {
    auto* strip = new QWidget(this);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(6, 0, 6, 0);
    row->addWidget(WhiteLabel(QString(), caption, strip));
    AddToolTitleStrip(strip, QString(), 55, row);
    return strip;
}

void TSearchForm::buildLayout() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* top = new QWidget(this);
    auto* grid = new QGridLayout(top);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);

    // Text To Find
    auto* findBox = new QVBoxLayout;
    findBox->addWidget(titleStrip(QStringLiteral("Text To Find")));
    SearchEdit = new QLineEdit(this);
    SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    qb::setFontWhenShown(SearchEdit, QFont(QStringLiteral("Arial"), 9));
    findBox->addWidget(SearchEdit);
    auto* buttons = new QHBoxLayout;
    StartButton = new QPushButton(QStringLiteral("&Start"), this);
    StartButton->setObjectName(QStringLiteral("StartButton"));
    // Enter pressed anywhere in the window starts the search. Return in the edit is also connected
    // below.
    StartButton->setDefault(true);
    StartButton->setAutoDefault(true);
    StopButton = new QPushButton(QStringLiteral("Sto&p"), this);
    StopButton->setObjectName(QStringLiteral("StopButton"));
    buttons->addWidget(StartButton);
    buttons->addWidget(StopButton);
    buttons->addStretch();
    findBox->addLayout(buttons);
    findBox->addStretch();
    grid->addLayout(findBox, 0, 0);

    // What to Search
    auto* whatBox = new QVBoxLayout;
    whatBox->addWidget(titleStrip(QStringLiteral("What to Search")));
    // Each box starts checked, so entries, documents and pictures are all searched by default.
    const auto check = [this, whatBox](QCheckBox*& field, const char* name, const QString& text) {
        field = new QCheckBox(text, this);
        field->setObjectName(QString::fromLatin1(name));
        field->setChecked(true);
        whatBox->addWidget(field);
    };
    check(EntriesCheckBox, "EntriesCheckBox", QStringLiteral("Journal Entries"));
    check(OtherDocsCheckBox, "OtherDocsCheckBox", QStringLiteral("Other Docs"));
    check(PicturesCheckBox, "PicturesCheckBox", QStringLiteral("Pictures"));
    whatBox->addStretch();
    grid->addLayout(whatBox, 0, 1);

    // Options
    auto* optionsBox = new QVBoxLayout;
    optionsBox->addWidget(titleStrip(QStringLiteral("Options")));
    const auto radio = [this, optionsBox](QRadioButton*& field, const char* name,
                                          const QString& text) {
        field = new QRadioButton(text, this);
        field->setObjectName(QString::fromLatin1(name));
        optionsBox->addWidget(field);
    };
    radio(Days30RadioButton, "Days30RadioButton", QStringLiteral("The Last &30 Days"));
    radio(Days90RadioButton, "Days90RadioButton", QStringLiteral("The Last &90 Days"));
    radio(Days365RadioButton, "Days365RadioButton", QStringLiteral("&The Last 365 Days"));
    radio(AllEntriesRadioButton, "AllEntriesRadioButton", QStringLiteral("&All Entries"));
    // With All Entries, keyBound returns 0 and no day is ruled out by date.
    AllEntriesRadioButton->setChecked(true);
    SetFocusCheckBox = new QCheckBox(QStringLiteral("&Keep Focus On Search Window"), this);
    SetFocusCheckBox->setObjectName(QStringLiteral("SetFocusCheckBox"));
    optionsBox->addWidget(SetFocusCheckBox);
    grid->addLayout(optionsBox, 0, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 3);
    outer->addWidget(top);

    // Search Results
    auto* resultsTitle = titleStrip(QStringLiteral("Search Results"));
    // The strip's label, whose text StartButtonClick and showCount rewrite with the excerpt count.
    SearchResultLabel = resultsTitle->findChild<QLabel*>();
    SearchResultLabel->setObjectName(QStringLiteral("SearchResultLabel"));
    outer->addWidget(resultsTitle);

    Results = new TSearchResults(this);
    ListView = new QTreeView(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setModel(Results);
    ListView->setRootIsDecorated(false);
    ListView->setUniformRowHeights(true);
    ListView->setItemsExpandable(false);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->setAllColumnsShowFocus(true);
    ListView->header()->setStretchLastSection(true);
    ListView->setColumnWidth(0, 1);
    // The location stays in the model for opening the row; only its column is hidden.
    ListView->setColumnHidden(0, true);
    ListView->setColumnWidth(1, 80);
    ListView->setColumnWidth(2, 170);
    ListView->setColumnWidth(3, 340);
    // The selection stays visible while another window has the focus.
    QPalette keep = ListView->palette();
    keep.setColor(QPalette::Inactive, QPalette::Highlight,
                  keep.color(QPalette::Active, QPalette::Highlight));
    keep.setColor(QPalette::Inactive, QPalette::HighlightedText,
                  keep.color(QPalette::Active, QPalette::HighlightedText));
    ListView->setPalette(keep);
    // The view gets a filter for key presses and its viewport for mouse releases; both are handled
    // in eventFilter.
    ListView->installEventFilter(this);
    ListView->viewport()->installEventFilter(this);
    outer->addWidget(ListView, 1);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(true);
    StatusPanel0 = new QLabel(StatusBar);
    StatusPanel0->setFixedWidth(kStatusPanel0Width);
    StatusPanel1 = new QLabel(StatusBar);
    StatusPanel1->setFixedWidth(kStatusPanel1Width);
    StatusBar->addWidget(StatusPanel0);
    StatusBar->addWidget(StatusPanel1);
    outer->addWidget(StatusBar);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    // It stays hidden until recordsCounted; FormCreate moves it into the status bar.
    ProgressBar->hide();

    connect(StartButton, &QPushButton::clicked, this, [this] { StartButtonClick(); });
    connect(StopButton, &QPushButton::clicked, this, [this] { StopButtonClick(); });
    connect(SearchEdit, &QLineEdit::returnPressed, this, [this] { StartButtonClick(); });
}

void TSearchForm::FormCreate() {
    setWindowIcon(ProgramImages::searchImage());
    // The progress bar lives inside the status bar, beside panel 0.
    ProgressBar->setParent(StatusBar);
    ProgressBar->hide();
    FormResize();
}

void TSearchForm::FormResize() {
    // left is 246 + 2 = 248. A window 818 pixels wide gives a bar 818 − 248 − 40 = 530 wide.
    // max(1, …) keeps the size valid on very narrow windows.
    const int left = kStatusPanel0Width + 2;
    ProgressBar->setGeometry(left, 1, std::max(1, width() - left - 40),
                             std::max(1, StatusBar->height() - 2));
}

void TSearchForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

void TSearchForm::setVisible(bool visible) {
    if (visible) {
        qb::applyFontsWhenShown(this);
    }
    QWidget::setVisible(visible);
}

void TSearchForm::showEvent(QShowEvent* event) {
    // Only the first show centres the window in the available area; later shows keep the place it
    // was left at.
    if (!shown_) {
        shown_ = true;
        const QRect area = qb::AvailableAreaOf(*this);
        qb::PlaceWithin(*this, area, [area](const QSize& frame) {
            QRect placed(QPoint(), frame);
            placed.moveCenter(area.center());
            return placed.topLeft();
        });
    }
    QWidget::showEvent(event);
}

void TSearchForm::closeEvent(QCloseEvent* event) {
    // The window only hides; a search running in it ends.
    work_.requestStop();
    QWidget::closeEvent(event);
}

bool TSearchForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListView && event->type() == QEvent::KeyPress) {
        // The key is passed on, not consumed, so the view still moves its selection.
        ListViewKeyDown(static_cast<QKeyEvent*>(event)->key());
    }
    // A click anywhere in the list counts, also below the last row, where the view itself reports
    // none. The view first finishes the click's selection (one below the rows selects nothing),
    // so that the click opens the row it selected, or the first row.
    if (watched == ListView->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !listReleasing_) {
        // sendEvent delivers the same release to the viewport again, which re-enters this filter.
        // The flag lets that pass through to the view. Returning true keeps the original from
        // being handled a second time.
        listReleasing_ = true;
        QCoreApplication::sendEvent(watched, event);
        listReleasing_ = false;
        ListViewClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TSearchForm::StopButtonClick() {
    work_.requestStop();
}

// The periods are counted in calendar months back from today: 30 days is one month, 90 is three,
// 365 is twelve. All Entries leaves months at 0, so start equals today and the bound is 0.
int TSearchForm::keyBound() const {
    const QDate today = qb::clock().today();
    int months = 0;
    if (Days30RadioButton->isChecked()) {
        months = 1;
    } else if (Days90RadioButton->isChecked()) {
        months = 3;
    } else if (Days365RadioButton->isChecked()) {
        months = 12;
    }
    const QDate start = today.addMonths(-months);
    // Searcher skips entries whose key's number is below this value.
    return start == today ? 0 : DateToKey(start).toInt();
}

qb::search::SearchOptions TSearchForm::searchOptions() const {
    qb::search::SearchOptions options;
    // Without a data module there is no connection, and Searcher then searches pictures only.
    options.connection = DataModule1 ? &DataModule1->ADOConnection1 : nullptr;
    options.cipher = EntryCipher;
    options.pictureFolder = AppFolder + QStringLiteral("Pictures");
    options.entries = EntriesCheckBox->isChecked();
    options.documents = OtherDocsCheckBox->isChecked();
    options.pictures = PicturesCheckBox->isChecked();
    options.keyBound = keyBound();
    // The terms are split and folded here once; empty terms are dropped.
    options.terms = qb::search::SearchTermsOf(SearchEdit->text());
    return options;
}

void TSearchForm::StartButtonClick() {
    std::optional<qb::LongWork::Run> run = work_.start();
    // With no run given, the click does nothing.
    if (!run) {
        return;
    }
    SearchResultLabel->setText(QStringLiteral("Search Results  (0 excerpts found)"));
    StatusPanel0->setText(QStringLiteral("Searching..."));
    // The busy cursor is restored before any message box, so the box shows the normal cursor.
    qb::OverrideCursor cursor(Qt::BusyCursor);
    Results->clear();
    FormResize();
    ProgressBar->setValue(0);
    progress_ = 0;
    // The timers are invalidated so the first step and first picture path are shown at once.
    progressShown_.invalidate();
    statusShown_.invalidate();
    std::optional<qb::search::Searcher> searcher;
    bool finished = false;
    QString failure;
    // goOn and stopRequested dereference run_. It must be reset before run leaves scope, which the
    // catch below allows because it does not rethrow.
    run_ = &*run;
    try {
        // The form is handed to the searcher as its SearchObserver.
        searcher.emplace(searchOptions(), static_cast<qb::search::SearchObserver&>(*this));
        searcher->run();
        finished = true;
    } catch (const std::exception& error) {
        // Searcher rethrows database errors. Other failures of a single record are counted as
        // unreadable and do not reach here.
        failure = QString::fromStdString(error.what());
    }
    run_ = nullptr;
    // The count is kept even when the search failed partway.
    unreadable_ = searcher ? searcher->unreadableCount() : 0;
    ProgressBar->hide();
    cursor.restore();
    if (!finished) {
        qb::dialogs().messageBox(
            QStringLiteral("The search stopped because the diary could not be read:\r\n") + failure,
            QStringLiteral("Search Error"), qb::MessageButtons::Ok, qb::MessageIcon::Error);
        return;
    }
    QString status = QStringLiteral("Finished Searching.");
    if (unreadable_ > 0) {
        status += QStringLiteral("  ") + unreadableText(unreadable_);
    }
    StatusPanel0->setText(status);
    // When the program is quitting, the window does not take the focus back.
    if (!qb::quitRequested()) {
        SearchEdit->selectAll();
        activateWindow();
        SearchEdit->setFocus();
    }
}

void TSearchForm::recordsCounted(int records) {
    // A progress bar whose maximum is 0 runs an endless animation.
    ProgressBar->setMaximum(std::max(1, records));
    ProgressBar->show();
}

void TSearchForm::recordRead() {
    step();
}

void TSearchForm::sectionDone() {
    showProgress();
}

void TSearchForm::documentReached(int recordNumber) {
    // The status shows the record number the documents table reports.
    StatusPanel0->setText(QStringLiteral("Searching...  [%1]").arg(recordNumber));
}

void TSearchForm::pictureReached(const QString& folder, const QString& name) {
    // Laying out the label's text for each of thousands of files would cost more than the walk:
    // the path is shown a few times a second.
    if (!statusShown_.isValid() || statusShown_.elapsed() >= kProgressIntervalMs) {
        StatusPanel0->setText(QStringLiteral("Searching for [") + SearchEdit->text() +
                              QStringLiteral("] in  ") + qb::shownFileName(folder + name));
        statusShown_.start();
    }
}

void TSearchForm::hitsFound(const std::vector<qb::search::Hit>& hits) {
    for (const qb::search::Hit& hit : hits) {
        switch (hit.kind) {
            case qb::search::HitKind::Entry:
                // Row fields in column order: location, type, entry, excerpt.
                Results->append({hit.key, kEntry, hit.title, hit.excerpt});
                break;
            case qb::search::HitKind::Document:
                Results->append({hit.key, kDocument, hit.title, hit.excerpt});
                break;
            case qb::search::HitKind::Picture:
                // A picture row's location is its full path, which ShowPicture receives.
                Results->append({hit.key, kPicture, hit.title, QStringLiteral("not applicable")});
                break;
        }
    }
    // The count label is updated once per batch, not per hit.
    showCount();
}

bool TSearchForm::goOn() {
    // Continues only while a run is set and that run agrees.
    return run_ && run_->letMessagesThrough();
}

bool TSearchForm::stopRequested() {
    // With no run set, the search counts as asked to stop.
    return !run_ || run_->stopRequested();
}

void TSearchForm::step() {
    // The bar repaints itself at once on every visible change: over thousands of records that
    // costs more than the search, so it is moved a few times a second.
    ++progress_;
    if (!progressShown_.isValid() || progressShown_.elapsed() >= kProgressIntervalMs) {
        showProgress();
    }
}

void TSearchForm::showProgress() {
    // Clamped so that a count above the maximum fills the bar without overflowing it.
    ProgressBar->setValue(std::min(progress_, ProgressBar->maximum()));
    progressShown_.start();
}

void TSearchForm::showCount() {
    SearchResultLabel->setText(
        QStringLiteral("Search Results  (%1 excerpts found)").arg(Results->count()));
}

void TSearchForm::ListViewClick() {
    OpenSelectedResult();
}

void TSearchForm::ListViewKeyDown(int key) {
    if (key == Qt::Key_Space) {
        OpenSelectedResult();
    }
}

void TSearchForm::OpenSelectedResult() {
    QModelIndexList selected = ListView->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        // With nothing selected, the first row is selected and opened; with no rows there is
        // nothing to open.
        if (Results->count() == 0) {
            return;
        }
        // Column 1 is used because column 0 is hidden. The row is what matters for opening.
        ListView->setCurrentIndex(Results->index(0, 1));
        selected = {Results->index(0, 0)};
    }
    // The row is copied, since the callbacks below may change the model.
    const TSearchResults::Row row = Results->row(selected.first().row());
    if (row.type == kEntry) {
        if (ShowDay) {
            ShowDay(row.location);
        }
        // The excerpt is sought in the whole text of the shown page and selected there.
        if (qb::TRichEdit* edit = CurrentRichEdit ? CurrentRichEdit() : nullptr) {
            const int at = edit->FindText(row.excerpt, 0, edit->GetTextLen());
            // A page edited since the search may no longer hold the excerpt: the caret stays.
            if (at >= 0) {
                edit->setSelStart(at);
                edit->setSelLength(int(row.excerpt.size()));
            }
        }
    } else if (row.type == kDocument) {
        if (ShowDocument) {
            ShowDocument(row.location);
        }
    } else if (ShowPicture) {
        ShowPicture(row.location);
    }
    // Lets the opened page paint before the search window may take the focus back.
    QCoreApplication::processEvents();
    // Keep Focus brings the search window back in front of the page just opened.
    if (SetFocusCheckBox->isChecked()) {
        activateWindow();
        raise();
    }
}
