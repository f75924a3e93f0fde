// The "Find in files..." window: criteria pages, the results as they come, and opening them.
#include "search/dialogs/TFindFilesForm.h"

#include "core/NorvelError.h"
#include "core/SharedHelpers.h"
#include "shell/UserDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Rows are added and the progress shown this often while a search runs.
constexpr int RefreshMs = 100;
// New files are shown with their lines open while fewer lines than this are open: each
// open row makes every later relayout of the view longer.
constexpr qint64 ExpandLinesLimit = 200;
// With this many rows the view's relayout after each batch takes milliseconds: batches
// come less often then.
constexpr int ManyRows = 2000;
// flushRows raises the interval to this value once the model holds more than ManyRows rows.
// searchBegins restarts the timer with RefreshMs, so each new search begins at the faster rate
// again.
constexpr int ManyRowsRefreshMs = 300;
// Opening rows costs the view real work: at most this long per batch.
constexpr qint64 ExpandSliceNs = 3'000'000;

} // namespace

// The model and the timer are children of the window and are deleted with it. The window's whole
// reaction to a search is driven by the four find_ callbacks set below: begin starts the timer,
// file matches fill the model, and finish restores the buttons and the sorting.
TFindFilesForm::TFindFilesForm(QWidget* parent, UserDialogs& dialogs, OpenResult open)
    : QDialog(parent), dialogs_(dialogs), open_(std::move(open)), model_(new FindResultsModel(this)),
      flushTimer_(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Find in files..."));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint);
    setSizeGripEnabled(true);
    setMinimumSize(420, 220);

    pages_ = new QTabWidget(this);
    pages_->addTab(buildGeneralPage(), QStringLiteral("General"));
    pages_->addTab(buildDatePage(), QStringLiteral("Date/Time"));
    pages_->addTab(buildAdvancedPage(), QStringLiteral("Advanced"));

    findButton_ = new QPushButton(QStringLiteral("&Find"), this);
    findButton_->setDefault(true);
    stopButton_ = new QPushButton(QStringLiteral("&Stop"), this);
    stopButton_->setEnabled(false);
    connect(findButton_, &QPushButton::clicked, this, &TFindFilesForm::find);
    connect(stopButton_, &QPushButton::clicked, this, &TFindFilesForm::stop);
    // Files and bytes searched, under the buttons while a search runs.
    progress_ = new QLabel(this);
    progress_->setWordWrap(true);
    // The label gets a fixed width so that long counts wrap under the buttons instead of widening
    // the button column.
    progress_->setFixedWidth(findButton_->sizeHint().width() + 20);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(findButton_);
    buttons->addWidget(stopButton_);
    buttons->addWidget(progress_);
    buttons->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(pages_, 1);
    top->addLayout(buttons);

    results_ = new QTreeView(this);
    results_->setModel(model_);
    results_->setUniformRowHeights(true);
    results_->setSelectionBehavior(QAbstractItemView::SelectRows);
    results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results_->setExpandsOnDoubleClick(false);
    results_->setAllColumnsShowFocus(true);
    // Sort indicator -1 means no column is shown as sorted. Sorting itself is switched on only in
    // searchFinished, so rows keep the order in which they were found while the search runs.
    results_->header()->setSortIndicatorShown(true);
    results_->header()->setSortIndicator(-1, Qt::AscendingOrder);
    results_->setColumnWidth(FindResultsModel::NameColumn, 90);
    results_->setColumnWidth(FindResultsModel::LocationColumn, 200);
    results_->setColumnWidth(FindResultsModel::SizeColumn, 60);
    results_->setColumnWidth(FindResultsModel::ModifiedColumn, 110);
    // Double-click expanding is off, so a double-click on a file row opens the file instead of
    // opening or closing its lines.
    connect(results_, &QTreeView::doubleClicked, this, &TFindFilesForm::openRow);
    // As a widget shortcut, Return opens a row only while the results view has focus. Elsewhere
    // Return still presses the default Find button.
    auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), results_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, [this] { openRow(results_->currentIndex()); });
    // A line's text takes the whole row; marked when its file is first opened, since the
    // view keeps a tracked index for every spanned row.
    connect(results_, &QTreeView::expanded, this, [this](const QModelIndex& file) {
        const int lines = model_->rowCount(file);
        if (lines > 0 && !results_->isFirstColumnSpanned(0, file))
            for (int row = 0; row < lines; ++row)
                results_->setFirstColumnSpanned(row, file, true);
    });

    status_ = new QLabel(this);
    status_->setMinimumWidth(1);   // a long folder path must not widen the window

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(results_, 1);
    layout->addWidget(status_);

    // Each tick shows the rows found since the last tick and refreshes the progress text, so the
    // view is not relaid out for every single match.
    flushTimer_->setInterval(RefreshMs);
    connect(flushTimer_, &QTimer::timeout, this, [this] {
        flushRows();
        showProgress();
    });

    find_.Threaded = true;
    find_.ThreadPriority = QThread::LowPriority;
    find_.OnSearchBegin = [this] { searchBegins(); };
    find_.OnFolderChange = [this](const QString& folder) { folderChanged(folder); };
    find_.OnFileMatch = [this](const TFoundFile& file) { fileFound(file); };
    find_.OnSearchFinish = [this] { searchFinished(); };

    // The window is centred on the screen of its parent if it has one, otherwise on the primary
    // screen.
    resize(623, 476);
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TFindFilesForm::~TFindFilesForm()
{
    // Nothing reaches the window's parts any more; the search ends with find_.
    find_.OnSearchBegin = nullptr;
    find_.OnFolderChange = nullptr;
    find_.OnFileMatch = nullptr;
    find_.OnSearchFinish = nullptr;
}

// Defaults: every file name ("*.*"), the user's home folder, case-insensitive matching and
// subfolders included.
QWidget* TFindFilesForm::buildGeneralPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    fileName_ = new QLineEdit(QStringLiteral("*.*"), page);
    phrase_ = new QLineEdit(page);
    wholeWord_ = new QCheckBox(QStringLiteral("Whole Word"), page);
    ignoreCase_ = new QCheckBox(QStringLiteral("Case Insensitive"), page);
    ignoreCase_->setChecked(true);
    regex_ = new QCheckBox(QStringLiteral("Regular Expression"), page);
    binary_ = new QCheckBox(QStringLiteral("Search Binary Files"), page);
    location_ = new QLineEdit(QDir::homePath(), page);
    auto* browse = new QPushButton(QStringLiteral("..."), page);
    browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Browse..."), location_->text());
        // Cancelling the folder dialog returns an empty string, which leaves the location as it
        // was.
        if (!folder.isEmpty())
            location_->setText(folder);
    });
    subfolders_ = new QCheckBox(QStringLiteral("Include subfolders"), page);
    subfolders_->setChecked(true);

    auto* nameLabel = new QLabel(QStringLiteral("File Name:"), page);
    nameLabel->setBuddy(fileName_);
    auto* textLabel = new QLabel(QStringLiteral("Find Text:"), page);
    textLabel->setBuddy(phrase_);
    auto* locationLabel = new QLabel(QStringLiteral("Location:"), page);
    locationLabel->setBuddy(location_);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(fileName_, 0, 1, 1, 2);
    grid->addWidget(textLabel, 1, 0);
    grid->addWidget(phrase_, 1, 1, 1, 2);
    auto* options = new QGridLayout;
    options->addWidget(wholeWord_, 0, 0);
    options->addWidget(ignoreCase_, 0, 1);
    options->addWidget(regex_, 1, 0);
    options->addWidget(binary_, 1, 1);
    options->setColumnStretch(2, 1);
    grid->addLayout(options, 2, 1, 1, 2);
    grid->addWidget(locationLabel, 3, 0);
    grid->addWidget(location_, 3, 1);
    grid->addWidget(browse, 3, 2);
    grid->addWidget(subfolders_, 4, 1, 1, 2);
    grid->setRowStretch(5, 1);
    return page;
}

// The radio ids 0, 1 and 2 (created, modified, accessed) are the cases of the switch in
// criteria().
QWidget* TFindFilesForm::buildDatePage()
{
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    auto* kind = new QGroupBox(QStringLiteral(" Find files "), page);
    auto* kindLayout = new QVBoxLayout(kind);
    dateKind_ = new QButtonGroup(this);
    const char* kinds[] = {"&Created", "&Modified", "&Accessed"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(kinds[i]), kind);
        dateKind_->addButton(radio, i);
        kindLayout->addWidget(radio);
    }
    dateKind_->button(0)->setChecked(true);
    layout->addWidget(kind);

    auto* grid = new QGridLayout;
    // The time is read once, so both time fields start at the moment the page was built.
    const QTime opened = QTime::currentTime();
    auto dateRow = [&](int row, const char* label, QCheckBox*& box, QDateEdit*& edit) {
        box = new QCheckBox(QString::fromLatin1(label), page);
        edit = new QDateEdit(QDate::currentDate(), page);
        edit->setCalendarPopup(true);
        edit->setEnabled(false);
        // Each edit stays disabled until its box is ticked, and criteria() uses a bound only when
        // its box is ticked.
        connect(box, &QCheckBox::toggled, edit, &QWidget::setEnabled);
        grid->addWidget(box, row, 0);
        grid->addWidget(edit, row, 1);
    };
    auto timeRow = [&](int row, const char* label, QCheckBox*& box, QTimeEdit*& edit) {
        box = new QCheckBox(QString::fromLatin1(label), page);
        edit = new QTimeEdit(opened, page);
        edit->setEnabled(false);
        connect(box, &QCheckBox::toggled, edit, &QWidget::setEnabled);
        grid->addWidget(box, row, 0);
        grid->addWidget(edit, row, 1);
    };
    dateRow(0, "After Date:", afterDateBox_, afterDate_);
    dateRow(1, "Before Date:", beforeDateBox_, beforeDate_);
    timeRow(2, "After Time:", afterTimeBox_, afterTime_);
    timeRow(3, "Before Time:", beforeTimeBox_, beforeTime_);
    grid->setRowStretch(4, 1);
    layout->addLayout(grid, 1);
    return page;
}

// Archive, Readonly, System and Hidden start ticked; Directory does not.
QWidget* TFindFilesForm::buildAdvancedPage()
{
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    auto* attributes = new QGroupBox(QStringLiteral(" Attributes "), page);
    auto* attributeLayout = new QVBoxLayout(attributes);
    auto box = [&](const char* text, bool on) {
        auto* b = new QCheckBox(QString::fromLatin1(text), attributes);
        b->setChecked(on);
        attributeLayout->addWidget(b);
        return b;
    };
    archive_ = box("&Archive", true);
    readOnly_ = box("&Readonly", true);
    system_ = box("Sys&tem", true);
    hidden_ = box("&Hidden", true);
    directory_ = box("&Directory", false);
    layout->addWidget(attributes);

    auto* right = new QGridLayout;
    exactMatch_ = new QCheckBox(QStringLiteral("Select files only if attribute &exactly matched "), page);
    right->addWidget(exactMatch_, 0, 0, 1, 3);
    auto sizeRow = [&](int row, const char* label, QSpinBox*& spin) {
        spin = new QSpinBox(page);
        // The spin boxes count kilobytes. criteria() widens the value to qint64 before multiplying
        // by 1024, so the largest int (2147483647) becomes about 2.2e12 bytes without overflow.
        spin->setRange(0, std::numeric_limits<int>::max());   // kilobytes: up to 2 TB
        auto* l = new QLabel(QString::fromLatin1(label), page);
        l->setBuddy(spin);
        right->addWidget(l, row, 0);
        right->addWidget(spin, row, 1);
        right->addWidget(new QLabel(QStringLiteral("KB"), page), row, 2);
    };
    sizeRow(1, "At &Least:", atLeast_);
    sizeRow(2, "At &Most:", atMost_);
    right->setRowStretch(3, 1);
    layout->addLayout(right, 1);
    return page;
}

// Each call builds the criteria anew from what the widgets show, and find() calls it each time
// before a search runs.
TSearchCriteria TFindFilesForm::criteria() const
{
    TSearchCriteria c;
    c.Files.FileName = fileName_->text();
    c.Files.Location = location_->text();
    c.Files.Subfolders = subfolders_->isChecked();
    c.Content.Phrase = phrase_->text();
    c.Content.WholeWord = wholeWord_->isChecked();
    c.Content.IgnoreCase = ignoreCase_->isChecked();
    c.Content.RegularExpression = regex_->isChecked();
    c.Content.SearchBinary = binary_->isChecked();

    // A date alone bounds the day, a time alone the time of day on any day.
    auto bound = [](const QCheckBox* dateBox, const QDateEdit* date, const QCheckBox* timeBox, const QTimeEdit* time) {
        TDateTime value = 0;
        if (dateBox->isChecked())
            value += ToDateTime(QDateTime(date->date(), QTime(0, 0)));
        if (timeBox->isChecked())
            value += double(time->time().msecsSinceStartOfDay()) / 86'400'000.0;
        return value;
    };
    const TDateTime after = bound(afterDateBox_, afterDate_, afterTimeBox_, afterTime_);
    const TDateTime before = bound(beforeDateBox_, beforeDate_, beforeTimeBox_, beforeTime_);
    // Only the selected kind of timestamp gets the two bounds; the other two keep the values
    // TSearchCriteria starts with.
    switch (dateKind_->checkedId()) {
    case 0: c.TimeStamp.CreatedAfter = after; c.TimeStamp.CreatedBefore = before; break;
    case 1: c.TimeStamp.ModifiedAfter = after; c.TimeStamp.ModifiedBefore = before; break;
    default: c.TimeStamp.AccessedAfter = after; c.TimeStamp.AccessedBefore = before; break;
    }

    TFileAttributes a;
    if (archive_->isChecked()) a |= TFileAttribute::Archive;
    if (readOnly_->isChecked()) a |= TFileAttribute::ReadOnly;
    if (system_->isChecked()) a |= TFileAttribute::System;
    if (hidden_->isChecked()) a |= TFileAttribute::Hidden;
    if (directory_->isChecked()) a |= TFileAttribute::Directory;
    c.Attribute.Attributes = a;
    c.Attribute.ExactMatch = exactMatch_->isChecked();
    // Both sizes go from kilobytes to bytes. For example, 5 in At Least gives a Min of 5120.
    c.Size.Min = qint64(atLeast_->value()) * 1024;
    c.Size.Max = qint64(atMost_->value()) * 1024;
    return c;
}

// A click while a search is running is ignored. The model and the expansion counters are reset
// before Execute, so flushRows starts again from the first file. If Execute throws ENorvelError,
// the message is shown in an error dialog.
void TFindFilesForm::find()
{
    if (find_.Busy())
        return;
    find_.Criteria = criteria();
    // The order of the search until a column is clicked.
    results_->setSortingEnabled(false);
    results_->header()->setSortIndicator(-1, Qt::AscendingOrder);
    model_->clear();
    expandedLines_ = 0;
    nextToExpand_ = 0;
    findButton_->setEnabled(false);
    stopButton_->setEnabled(true);
    try {
        find_.Execute();
    } catch (const ENorvelError& e) {
        dialogs_.error(this, e.message());
    }
}

// searchFinished checks Aborted() and puts "Search aborted - " before its summary.
void TFindFilesForm::stop()
{
    find_.Abort();
}

// start(RefreshMs) also resets the slower interval a previous large search may have left. clock_
// measures the time shown in the final summary.
void TFindFilesForm::searchBegins()
{
    folderCount_ = 0;
    status_->clear();
    clock_.start();
    flushTimer_->start(RefreshMs);
}

// The count feeds the summary's folder total.
void TFindFilesForm::folderChanged(const QString& folder)
{
    ++folderCount_;
    // Shown with the progress: folders can change faster than the eye follows.
    currentFolder_ = folder;
}

// The file is only handed to the model here; flushRows calls the model's flush on each timer tick.
void TFindFilesForm::fileFound(const TFoundFile& file)
{
    model_->append(file);
}

// Files are expanded from nextToExpand_ onwards until the open lines reach ExpandLinesLimit or the
// 3 ms slice runs out. On timeout the early return leaves nextToExpand_ at the same file, so the
// next tick resumes there. Example: files with 150 and 80 lines are both expanded (150 is under
// 200), the total becomes 230, and no later file is opened. Files with no lines are skipped and do
// not count.
void TFindFilesForm::flushRows()
{
    model_->flush();
    if (model_->rowCount() > ManyRows)
        flushTimer_->setInterval(ManyRowsRefreshMs);
    // New files show their lines while few lines are open; a batch opens what it can in
    // a few milliseconds and leaves the rest to the next.
    QElapsedTimer clock;
    clock.start();
    const int rows = model_->rowCount();
    for (; nextToExpand_ < rows && expandedLines_ < ExpandLinesLimit; ++nextToExpand_) {
        if (clock.nsecsElapsed() > ExpandSliceNs)
            return;
        const QModelIndex index = model_->index(nextToExpand_, 0);
        const int lines = model_->rowCount(index);
        if (lines == 0)
            continue;
        results_->setExpanded(index, true);
        expandedLines_ += lines;
    }
}

// The folder is shown only while the search is busy. The file and byte counts appear only when a
// phrase is given; with an empty phrase the label is cleared.
void TFindFilesForm::showProgress()
{
    const TFindProgress p = find_.Progress();
    if (find_.Busy())
        status_->setText(currentFolder_);
    if (!find_.Criteria.Content.Phrase.isEmpty())
        progress_->setText(QStringLiteral("%1 file(s)\n%2 searched").arg(p.Files).arg(FormatFileSize(p.Bytes)));
    else
        progress_->clear();
}

// The timer stops first, and then a last flush shows rows that arrived after the final tick. If
// clock_ was never started, the time shown is 0. Sorting is enabled only now, once all rows are
// in.
void TFindFilesForm::searchFinished()
{
    flushTimer_->stop();
    flushRows();
    showProgress();
    QString text = QString::asprintf("%d folder(s) searched and %d file(s) found - %.3f second(s)", folderCount_,
                                     model_->fileCount(), double(clock_.isValid() ? clock_.elapsed() : 0) / 1000.0);
    if (find_.Aborted())
        text.prepend(QStringLiteral("Search aborted - "));
    status_->setText(text);
    stopButton_->setEnabled(false);
    findButton_->setEnabled(true);
    results_->setSortingEnabled(true);
}

void TFindFilesForm::openRow(const QModelIndex& index)
{
    const TFoundFile* file = model_->fileAt(index);
    if (!file || !open_)
        return;
    const TFoundLine* line = model_->lineAt(index);
    if (!line && !file->Lines.empty())
        line = &file->Lines.front();
    if (line)
        open_(file->Path(), line->Line, line->Column + 1, line->Length);
    else
        open_(file->Path(), 0, 0, 0);
}

// The title bar's close button reaches closeEvent, while Escape reaches reject. Both abort a
// running search before the window goes away.
void TFindFilesForm::closeEvent(QCloseEvent* event)
{
    find_.Abort();
    QDialog::closeEvent(event);
}

void TFindFilesForm::reject()
{
    find_.Abort();
    QDialog::reject();
}
