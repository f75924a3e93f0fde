/*
 * A remote file dialog over one FtpClient. It lists a server folder, moves between folders,
 * creates folders, deletes and renames files, sends raw commands, and leaves the chosen name in
 * the file field for remotePath(). Every server request goes through call(), which runs it in
 * RunFtpCall and then rechecks the actions. fillList copies the listing from model_ into list_ row
 * for row, so a row index in model_ names the same item in list_, and filling_ silences the list's
 * handlers during each rebuild. The folder is chosen on first show, and done() logs out and saves
 * size, view and column widths.
 */
#include "ftp/dialogs/TFTPBrowseDialog.h"

#include "core/SettingsFile.h"
#include "core/SettingsStore.h"
#include "core/SharedHelpers.h"
#include "ftp/RemotePath.h"
#include "ftp/dialogs/FtpCallRunner.h"
#include "ftp/dialogs/KeychainVault.h"
#include "shell/UserDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QFileIconProvider>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString Section = QStringLiteral("FTP");
// Widths of the five columns in header order: name, size, type, date, permission.
constexpr int DefaultWidths[] = {100, 50, 80, 80, 70};
// The sort column outlives the window; the direction starts ascending in each.
int LastSortColumn = 0;

} // namespace

TFTPBrowseDialog::TFTPBrowseDialog(QWidget* parent, UserDialogs& dialogs, const TFTPLogin& login, bool saveMode,
                                   const QString& startName, const QString& caption)
    : QDialog(parent), dialogs_(dialogs), login_(login),
      client_(login, TProxySettings::read(SettingsFilePath(), KeychainVault::instance()),
              FtpCallOptions::read(SettingsFilePath())),
      saveMode_(saveMode), browseIn_(new QComboBox), list_(new QTreeWidget), fileName_(new QLineEdit(startName)),
      commands_(new QPlainTextEdit), openButton_(new QPushButton(QStringLiteral("&Open"))),
      sendButton_(new QPushButton(QStringLiteral("Send")))
{
    setObjectName(QStringLiteral("FTPBrowseDialog"));
    setWindowTitle(caption);
    // The login's file name is not used here; the chosen name comes back through remotePath().
    login_.FileName.clear();
    model_.setSort(LastSortColumn, false);

    // Each action is owned by and added to the dialog, so its shortcut works anywhere in the
    // window.
    auto action = [this](const QString& text, const QString& icon, const QKeySequence& key, auto slot) {
        auto* a = new QAction(QIcon::fromTheme(icon), text, this);
        if (!key.isEmpty()) a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        return a;
    };
    up_ = action(QStringLiteral("&Up"), QStringLiteral("go-up"), QKeySequence(Qt::ALT | Qt::Key_Backspace), &TFTPBrowseDialog::goUp);
    newFolder_ = action(QStringLiteral("&New Folder"), QStringLiteral("folder-new"), QKeySequence(Qt::ALT | Qt::Key_Insert),
                        &TFTPBrowseDialog::newFolder);
    delete_ = action(QStringLiteral("&Delete"), QStringLiteral("edit-delete"), QKeySequence(Qt::ALT | Qt::Key_Delete),
                     &TFTPBrowseDialog::deleteSelected);
    rename_ = action(QStringLiteral("&Rename"), QStringLiteral("edit-rename"), {}, [this] {
        QTreeWidgetItem* item = list_->currentItem();
        // Only file rows (role 1) can be renamed. The old name goes to renaming_ for rowRenamed,
        // and Open stops being the default so Enter ends the edit instead of opening.
        if (!item || item->data(0, Qt::UserRole).toInt() != 1) return;
        renaming_ = item->text(0);
        openButton_->setDefault(false);
        list_->editItem(item, 0);
    });
    refresh_ = action(QStringLiteral("Re&fresh"), QStringLiteral("view-refresh"), QKeySequence(Qt::Key_F5), &TFTPBrowseDialog::refresh);
    reconnect_ = action(QStringLiteral("Re&connect"), QStringLiteral("network-connect"), QKeySequence(Qt::Key_F3),
                        &TFTPBrowseDialog::reconnect);
    open_ = action(QStringLiteral("&Open"), QStringLiteral("document-open"), {}, &TFTPBrowseDialog::openSelected);
    listView_ = action(QStringLiteral("&List"), QString(), {}, [this] { setReportView(false); });
    reportView_ = action(QStringLiteral("&Report"), QString(), {}, [this] { setReportView(true); });
    listView_->setCheckable(true);
    reportView_->setCheckable(true);

    auto* tools = new QToolBar;
    tools->setIconSize(QSize(16, 16));
    for (QAction* a : {up_, newFolder_, delete_, rename_, refresh_, reconnect_}) tools->addAction(a);
    tools->addSeparator();
    tools->addAction(listView_);
    tools->addAction(reportView_);
    browseIn_->setEditable(true);
    // The combo box adds no typed paths itself; changeFolder keeps its list, newest first.
    browseIn_->setInsertPolicy(QComboBox::NoInsert);
    auto* browseLabel = new QLabel(QStringLiteral("&Browse in:"));
    browseLabel->setBuddy(browseIn_);
    connect(browseIn_, &QComboBox::activated, this, [this](int i) {
        changeFolder(browseIn_->itemText(i));
        refreshListing();
    });
    connect(browseIn_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        changeFolder(browseIn_->currentText());
        refreshListing();
    });

    list_->setColumnCount(5);
    list_->setHeaderLabels({QStringLiteral("Filename"), QStringLiteral("Size"), QStringLiteral("Type"), QStringLiteral("Date"),
                            QStringLiteral("Permission")});
    list_->headerItem()->setTextAlignment(1, Qt::AlignRight);
    list_->headerItem()->setTextAlignment(4, Qt::AlignRight);
    list_->setRootIsDecorated(false);
    // No edit triggers, so editing starts only from the Rename action.
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->header()->setSectionsClickable(true);
    list_->header()->setSortIndicatorShown(false);
    connect(list_->header(), &QHeaderView::sectionClicked, this, &TFTPBrowseDialog::headerClicked);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { openSelected(); });
    connect(list_, &QTreeWidget::itemChanged, this, &TFTPBrowseDialog::rowRenamed);
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Ignored while the list is rebuilt. Selecting a row copies its name to the file field and
        // its size to the status bar; no selection shows the folder's total size.
        if (filling_) return;
        if (item) {
            fileName_->setText(item->text(0));
            status_[1]->setText(item->text(1));
        } else {
            status_[1]->setText(FormatFileSize(model_.totalSize()));
        }
        updateStates();
    });
    list_->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (QAction* a : {open_, newFolder_, delete_, rename_, refresh_, reconnect_}) list_->addAction(a);
    auto* deleteKey = new QAction(list_);
    deleteKey->setShortcut(QKeySequence::Delete);
    // The Delete key deletes only while the list has focus, so it still edits text in the other
    // fields.
    deleteKey->setShortcutContext(Qt::WidgetShortcut);
    connect(deleteKey, &QAction::triggered, this, &TFTPBrowseDialog::deleteSelected);
    list_->addAction(deleteKey);

    auto* fileLabel = new QLabel(QStringLiteral("&File Name:"));
    fileLabel->setBuddy(fileName_);
    connect(fileName_, &QLineEdit::textChanged, this, &TFTPBrowseDialog::updateStates);
    openButton_->setDefault(true);
    connect(openButton_, &QPushButton::clicked, this, &TFTPBrowseDialog::openSelected);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    connect(cancel, &QPushButton::clicked, this, &TFTPBrowseDialog::reject);

    // Raw commands, with a menu that inserts the usual command words.
    commands_->setContextMenuPolicy(Qt::CustomContextMenu);
    commands_->setMaximumHeight(60);
    connect(commands_, &QPlainTextEdit::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = commands_->createStandardContextMenu();
        menu->addSeparator();
        const std::pair<const char*, const char*> words[] = {
            {"C&hange Directory (CWD)", "CWD "}, {"Change &Directory up (CDUP)", "CDUP"}, {"&Make Directory (MKD)", "MKD "},
            {"&Remove Directory (RMD)", "RMD "}, {"D&elete (DELE)", "DELE "}};
        for (const auto& [caption, word] : words) {
            const QString text = QString::fromLatin1(word);
            menu->addAction(QString::fromLatin1(caption), this, [this, text] {
                commands_->insertPlainText(text);
                commands_->setFocus();
            });
        }
        menu->addSeparator();
        menu->addAction(QStringLiteral("&Send"), this, &TFTPBrowseDialog::sendCommands)->setEnabled(sendButton_->isEnabled());
        menu->exec(commands_->mapToGlobal(at));
        // The menu is built anew for each request and deleted once it closes.
        delete menu;
    });
    connect(commands_, &QPlainTextEdit::textChanged, this, &TFTPBrowseDialog::updateStates);
    sendButton_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    // Not auto-default, so Enter in the file field never sends the commands.
    sendButton_->setAutoDefault(false);
    connect(sendButton_, &QPushButton::clicked, this, &TFTPBrowseDialog::sendCommands);

    auto* statusBar = new QStatusBar;
    statusBar->setSizeGripEnabled(false);
    for (QLabel*& panel : status_) {
        panel = new QLabel;
        statusBar->addWidget(panel, 1);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(browseLabel);
    top->addWidget(browseIn_, 1);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(fileName_, 1);
    fileRow->addWidget(openButton_);
    fileRow->addWidget(cancel);
    auto* commandRow = new QHBoxLayout;
    commandRow->addWidget(commands_, 1);
    commandRow->addWidget(sendButton_, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tools);
    layout->addWidget(list_, 1);
    layout->addLayout(fileRow);
    layout->addWidget(new QLabel(QStringLiteral("Send command:")));
    layout->addLayout(commandRow);
    layout->addWidget(statusBar);

    // The window's remembered looks.
    const SettingsFile settings(SettingsFilePath());
    setMinimumSize(419, 462);
    const int w = settings.readInteger(Section, QStringLiteral("BrowseWidth"), 0);
    const int h = settings.readInteger(Section, QStringLiteral("BrowseHeight"), 0);
    // The stored size is used only when both width and height are positive; otherwise the size is
    // 419 by 462.
    resize(w > 0 && h > 0 ? QSize(w, h) : QSize(419, 462));
    for (int c = 0; c < 5; ++c)
        list_->setColumnWidth(c, qMax(16, settings.readInteger(Section, QStringLiteral("BrowseLvColWidth%1").arg(c), DefaultWidths[c])));
    // A stored style of 3 means the report view; any other value, including the default 2, gives
    // the list view.
    setReportView(settings.readInteger(Section, QStringLiteral("BrowseViewStyle"), 2) == 3);
    updateStates();
}

TFTPBrowseDialog::~TFTPBrowseDialog() = default;

bool TFTPBrowseDialog::call(const std::function<bool()>& f)
{
    client_.setOwner(reinterpret_cast<void*>(winId()));
    // With the Working kind, quick calls finish before any progress window shows.
    const bool ok = RunFtpCall(this, client_, TFTPProgressDialog::Working, f);
    // The library has no window of its own: its message is shown here.
    if (!ok) dialogs_.error(this, client_.lastError());
    // The connection may have dropped or come back during the call, so the actions are rechecked
    // every time.
    updateStates();
    return ok;
}

void TFTPBrowseDialog::setReportView(bool report)
{
    // The list view shows names only; the report view every column and the header.
    list_->setHeaderHidden(!report);
    for (int c = 1; c < 5; ++c) list_->setColumnHidden(c, !report);
    listView_->setChecked(!report);
    reportView_->setChecked(report);
}

void TFTPBrowseDialog::changeFolder(const QString& path)
{
    // Asking again for the current non-empty folder changes nothing.
    if (path == folder_ && !path.isEmpty()) return;
    QString next;
    if (path.size() >= 2) {
        // Longer paths lose a trailing "/", so "/pub/" gives "/pub"; a one-character path such as
        // "/" stays. An empty path asks the server for its current folder, and if that fails
        // folder_ is left unchanged.
        next = path.endsWith(u'/') ? path.chopped(1) : path;
    } else if (path.size() == 1) {
        next = path;
    } else {
        QString current;
        if (!call([&] { return client_.GetCurDir(current); })) return;
        next = current;
    }
    folder_ = next;
    const int at = browseIn_->findText(folder_);
    // The folder moves to the top of the combo box history and is never listed twice.
    if (at >= 0) browseIn_->removeItem(at);
    browseIn_->insertItem(0, folder_);
    browseIn_->setCurrentIndex(0);
    updateStates();
}

void TFTPBrowseDialog::refreshListing()
{
    QList<FtpEntry> entries;
    // The worker thread reads this copy, not folder_.
    const QString folder = folder_;
    filling_ = true;
    // Cleared first, so a failed listing shows no stale rows; filling_ keeps currentItemChanged
    // from acting on the clearing.
    list_->clear();
    filling_ = false;
    if (!call([&] { return client_.ListDir(folder, entries); })) return;
    model_.setEntries(entries);
    model_.sort();
    fillList();
    status_[0]->setText(QStringLiteral("%1 Item(s)").arg(model_.rows().size()));
    status_[1]->setText(FormatFileSize(model_.totalSize()));
}

void TFTPBrowseDialog::fillList()
{
    filling_ = true;
    list_->setUpdatesEnabled(false);
    list_->clear();
    QFileIconProvider icons;
    for (const FtpBrowserRow& row : model_.rows()) {
        auto* item = new QTreeWidgetItem(row.cells);
        // Role 0 marks a folder and 1 a file; the Rename action tells them apart by this value.
        item->setData(0, Qt::UserRole, row.isDirectory() ? 0 : 1);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        item->setIcon(0, icons.icon(row.isDirectory() ? QFileIconProvider::Folder : QFileIconProvider::File));
        // Only file names can be edited in place.
        if (!row.isDirectory()) item->setFlags(item->flags() | Qt::ItemIsEditable);
        list_->addTopLevelItem(item);
    }
    list_->setUpdatesEnabled(true);
    filling_ = false;
}

void TFTPBrowseDialog::headerClicked(int column)
{
    // Re-sorts the rows already fetched; the server is not asked again.
    model_.clickHeader(column);
    // Remembered for the next browse window in this run.
    LastSortColumn = column;
    fillList();
}

void TFTPBrowseDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (shownOnce_) return;
    shownOnce_ = true;
    // Deferred with a zero time-out, so the window appears before the first server calls. The
    // start name's folder part sets the folder: "/pub/a.txt" gives "/pub", and a bare "a.txt"
    // gives "", which means the server's current folder. If that request fails, folder_ stays
    // empty and nothing is listed.
    QTimer::singleShot(0, this, [this] {
        changeFolder(RemotePath::parentPart(fileName_->text()));
        if (!folder_.isEmpty()) refreshListing();
    });
}

QString TFTPBrowseDialog::remotePath() const
{
    // "/pub" and "a.txt" give "/pub/a.txt"; the folder "/" gives "/a.txt".
    return RemotePath::join(folder_, fileName_->text());
}

void TFTPBrowseDialog::openSelected()
{
    const QString typed = fileName_->text();
    const QString parent = RemotePath::parentPart(typed);
    // A typed name with a folder part changes folder first: "sub/a.txt" goes to "sub" under the
    // current folder and "/x/a.txt" to "/x". The field then keeps only "a.txt".
    if (!parent.isEmpty()) {
        changeFolder(parent.startsWith(u'/') ? parent : RemotePath::join(folder_, parent));
        refreshListing();
        fileName_->setText(RemotePath::namePart(typed));
    }
    const int row = model_.find(fileName_->text());
    if (row >= 0) {
        // The model's row index picks the right list item because fillList adds rows in model
        // order.
        list_->setCurrentItem(list_->topLevelItem(row));
        const FtpBrowserRow& r = model_.rows()[row];
        // A folder is entered rather than accepted, and the name field is emptied.
        if (r.isDirectory()) {
            changeFolder(RemotePath::join(folder_, r.entry.name));
            refreshListing();
            fileName_->clear();
            return;
        }
        if (saveMode_) {
            const auto answer = QMessageBox::warning(
                this, QStringLiteral("Norvel"),
                QStringLiteral("%1 already exists.\r\nDo you want to overwrite it?").arg(remotePath()),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (answer == QMessageBox::Yes) accept();
            else fileName_->setFocus();
            return;
        }
        accept();
        return;
    }
    // In save mode an unknown, non-empty name is accepted as a new file; in open mode the user is
    // told it was not found.
    if (saveMode_) {
        if (!fileName_->text().isEmpty()) accept();
        return;
    }
    QMessageBox::warning(this, QStringLiteral("Norvel"),
                         QStringLiteral("%1\r\nCan't find this file.\r\nPlease check the spelling from the filename.")
                             .arg(remotePath()));
}

void TFTPBrowseDialog::goUp()
{
    // Does nothing at the root or before a folder is known; "/pub/sub" goes to "/pub" and "/pub"
    // to "/".
    if (folder_.isEmpty() || folder_ == QLatin1String("/")) return;
    changeFolder(RemotePath::parentPart(folder_));
    refreshListing();
}

void TFTPBrowseDialog::newFolder()
{
    QString name;
    // Cancel or an empty name does nothing.
    if (!dialogs_.askText(this, QStringLiteral("New Directory"), QStringLiteral("Enter the name from the new directory"), name) ||
        name.isEmpty())
        return;
    if (call([&] { return client_.CreateDir(folder_, name); })) refreshListing();
}

void TFTPBrowseDialog::deleteSelected()
{
    const int row = model_.find(fileName_->text());
    // Only a file named in the field can be deleted; folders and unknown names are ignored.
    if (row < 0 || model_.rows()[row].isDirectory()) return;
    const QString path = RemotePath::join(folder_, model_.rows()[row].entry.name);
    if (QMessageBox::question(this, QStringLiteral("Norvel"),
                              QStringLiteral("Do you want to delete the file \"%1\" permanently?").arg(path),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    if (call([&] { return client_.DeleteFile(path); })) refreshListing();
}

void TFTPBrowseDialog::rowRenamed(QTreeWidgetItem* item, int column)
{
    // Acts only on a rename started by the Rename action; changes made while filling, or to other
    // columns, are passed over.
    if (filling_ || column != 0 || renaming_.isEmpty()) return;
    const QString oldName = renaming_, newName = item->text(0);
    // Cleared before the server call, so a later restore or refill is never taken for another
    // rename.
    renaming_.clear();
    openButton_->setDefault(true);
    if (newName == oldName) return;
    // An empty new name is refused without asking the server.
    const bool ok = !newName.isEmpty() && call([&] {
        return client_.RenameFile(RemotePath::join(folder_, oldName), RemotePath::join(folder_, newName));
    });
    if (!ok) {
        // The old name is restored with the list's signals blocked, so this method is not entered
        // again.
        const QSignalBlocker block(list_);
        item->setText(0, oldName);
        return;
    }
    refreshListing();
}

void TFTPBrowseDialog::refresh()
{
    QString current;
    // The folder follows the server's working directory, so after a CWD sent as a raw command,
    // Refresh shows the folder the server is in.
    if (!call([&] { return client_.GetCurDir(current); })) return;
    changeFolder(current);
    refreshListing();
}

void TFTPBrowseDialog::reconnect()
{
    // Reconnects only a dropped connection, then fetches the listing again after login.
    if (FtpClient::IsConnected()) return;
    if (call([&] { return client_.DoLogin(); })) refresh();
}

void TFTPBrowseDialog::sendCommands()
{
    const QString text = commands_->toPlainText();
    if (text.trimmed().isEmpty()) return;
    // Lines reach the server separated by CR LF, so "CWD /pub\nPWD" becomes "CWD /pub\r\nPWD".
    const QString joined = text.split(u'\n').join(QStringLiteral("\r\n"));
    // The field is emptied before sending. The listing is not refreshed; Refresh does that.
    commands_->clear();
    call([&] { return client_.SendCommand(joined); });
}

void TFTPBrowseDialog::updateStates()
{
    const bool connected = FtpClient::IsConnected();
    // Delete and Rename need the typed name to match a file row. Up is off at "/" or when no
    // folder is set, and Send depends only on the command text.
    const int row = model_.find(fileName_->text());
    const bool file = row >= 0 && !model_.rows()[row].isDirectory();
    up_->setEnabled(connected && !folder_.isEmpty() && folder_ != QLatin1String("/"));
    delete_->setEnabled(connected && file);
    rename_->setEnabled(connected && file);
    open_->setEnabled(connected);
    openButton_->setEnabled(connected);
    newFolder_->setEnabled(connected);
    refresh_->setEnabled(connected);
    reconnect_->setEnabled(!connected);
    sendButton_->setEnabled(!commands_->toPlainText().trimmed().isEmpty());
}

void TFTPBrowseDialog::done(int result)
{
    // The session ends before the settings are written, whichever way the dialog closes.
    FtpClient::DoLogout();
    try {
        SettingsFile settings(SettingsFilePath());
        settings.writeInteger(Section, QStringLiteral("BrowseWidth"), width());
        settings.writeInteger(Section, QStringLiteral("BrowseHeight"), height());
        // 3 for the report view and 2 for the list view, as the constructor reads them back.
        settings.writeInteger(Section, QStringLiteral("BrowseViewStyle"), reportView_->isChecked() ? 3 : 2);
        // Hidden columns keep their stored widths; only visible ones are written.
        for (int c = 0; c < 5; ++c)
            if (!list_->isColumnHidden(c))
                settings.writeInteger(Section, QStringLiteral("BrowseLvColWidth%1").arg(c), list_->columnWidth(c));
        settings.save();
    } catch (const std::exception&) {
        // The window closes whatever the settings file says.
    }
    QDialog::done(result);
}
