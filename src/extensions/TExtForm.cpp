/*
 * Manages the extension files of one kind. refresh() rebuilds the list from the folders, keeps the
 * checks made in this session, and gives each new file a command. Selecting a row goes through
 * select(), which loads the command, its shortcut and its picture into the side widgets and sets
 * selected_. That pointer is what assign() acts on. add, edit and remove change files on disk and
 * the matching commands at once, then call refresh() again. Only accept() writes the checked names
 * back as the toolbar list.
 */
#include "extensions/TExtForm.h"

#include "core/AtomicFile.h"
#include "core/FileAccess.h"
#include "core/NorvelError.h"
#include "core/SettingsStore.h"
#include "core/SharedHelpers.h"
#include "extensions/ExtensionCommands.h"
#include "extensions/ExtensionToolbarList.h"
#include "extensions/HotKeyEdit.h"
#include "extensions/TExtEditForm.h"
#include "shell/FrameActions.h"
#include "shell/TFrameForm.h"
#include "shell/UserDialogs.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>

#include <unistd.h>

TExtForm::TExtForm(TFrameForm& frame, ExtensionCommands& commands, ExtensionKind kind, QWidget* parent)
    : QDialog(parent), frame_(frame), commands_(commands), kind_(kind), list_(new QListWidget(this)),
      hotKey_(new HotKeyEdit(this)), picture_(new QLabel(this))
{
    const ExtensionKindInfo& info = ExtensionKindOf(kind);
    // The array is indexed by the kind's integer value, so its order must follow ExtensionKind's
    // order.
    static const char* const Managers[] = {"actPlugins", "actScripts", "actTools"};
    setObjectName(QStringLiteral("ExtForm"));
    setWindowTitle(StripAmpersands(info.managerCaption));
    setWindowIcon(frame_.actions()[Managers[int(kind)]]->icon());

    auto* label = new QLabel(info.managerLabel, this);
    list_->setObjectName(QStringLiteral("List"));
    hotKey_->setObjectName(QStringLiteral("HotKey"));
    picture_->setObjectName(QStringLiteral("Picture"));
    picture_->setFixedSize(40, 40);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setFrameShape(QFrame::StyledPanel);

    auto makeButton = [this](const QString& caption, const QString& name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // This keeps a side button from becoming the default button when it takes focus, so Enter
        // is not taken by Add, Delete or the other side buttons.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* addButton = makeButton(QStringLiteral("Add"), QStringLiteral("Add"));
    QPushButton* editButton = makeButton(QStringLiteral("Edit"), QStringLiteral("Edit"));
    QPushButton* deleteButton = makeButton(QStringLiteral("Delete"), QStringLiteral("Delete"));
    QPushButton* assignButton = makeButton(QStringLiteral("Assign"), QStringLiteral("Assign"));
    // Kinds with no extension for new files can neither add nor edit, which disables both buttons.
    // Delete stays enabled for every kind.
    const bool addable = !info.addExtension.isEmpty();
    addButton->setEnabled(addable);
    editButton->setEnabled(addable);
    // Assign stays disabled until select() finds a command for the chosen row.
    assignButton->setEnabled(false);
    connect(addButton, &QPushButton::clicked, this, &TExtForm::add);
    connect(editButton, &QPushButton::clicked, this, &TExtForm::edit);
    connect(deleteButton, &QPushButton::clicked, this, &TExtForm::remove);
    connect(assignButton, &QPushButton::clicked, this, &TExtForm::assign);
    connect(list_, &QListWidget::currentRowChanged, this, &TExtForm::select);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setToolTip(QStringLiteral("Please, restart application to apply changes."));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TExtForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* side = new QGridLayout;
    side->addWidget(addButton, 0, 0, 1, 2);
    side->addWidget(editButton, 1, 0, 1, 2);
    side->addWidget(deleteButton, 2, 0, 1, 2);
    side->addWidget(new QLabel(QStringLiteral("Hot key:"), this), 3, 0, 1, 2);
    side->addWidget(hotKey_, 4, 0);
    side->addWidget(assignButton, 4, 1);
    side->addWidget(new QLabel(QStringLiteral("Associated Bitmap:"), this), 5, 0);
    side->addWidget(picture_, 5, 1);
    side->setRowStretch(6, 1);
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(label);
    left->addWidget(list_);
    top->addLayout(left, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    // The first listing selects nothing, so the side widgets start empty.
    refresh(QString());
}

QPushButton* TExtForm::button(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

void TExtForm::refresh(const QString& current)
{
    // Checks the user changed in this session survive a refresh; new entries start from
    // the stored list.
    QHash<QString, bool> checked;
    // The checks are keyed by file name, so they survive the rows being rebuilt in a new order.
    for (int i = 0; i < list_->count(); ++i)
        checked.insert(list_->item(i)->text(), list_->item(i)->checkState() == Qt::Checked);
    const QStringList stored = ReadExtensionToolbarList(ExtensionToolbarListPath(kind_));

    files_ = ListExtensionFiles(commands_.folders(), kind_);
    // A file that arrived while the program runs gets its command now, so that it can be
    // given a key (and run) without a restart.
    for (const ExtensionFile& file : files_)
        if (!commands_.commandForFile(kind_, file.fileName))
            commands_.addCommand(file);
    // The blocker lasts to the end of the method, so clearing and filling the list never calls
    // select(); the single explicit call below does that.
    const QSignalBlocker block(list_);
    list_->clear();
    int currentRow = -1;
    for (const ExtensionFile& file : files_) {
        auto* item = new QListWidgetItem(file.fileName, list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool on = checked.contains(file.fileName) ? checked.value(file.fileName)
                                                        : ExtensionToolbarListHolds(stored, file.fileName);
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        if (file.fileName == current)
            currentRow = list_->count() - 1;
    }
    // When the current name is not found, the row is -1: select() then clears selected_, sets the
    // hot key to 0, disables Assign and empties the picture.
    list_->setCurrentRow(currentRow);
    select(currentRow);
}

const ExtensionFile* TExtForm::selectedFile() const
{
    const int row = list_->currentRow();
    // Row -1, or a row past files_ after a rebuild, gives nullptr rather than an out-of-range
    // element.
    return row >= 0 && row < files_.size() ? &files_[row] : nullptr;
}

void TExtForm::select(int row)
{
    // Setting the row with signals blocked avoids re-entering select() through currentRowChanged.
    if (row != list_->currentRow()) {
        const QSignalBlocker block(list_);
        list_->setCurrentRow(row);
    }
    const ExtensionFile* file = selectedFile();
    selected_ = file ? commands_.commandForFile(kind_, file->fileName) : nullptr;
    hotKey_->setShortCut(selected_ ? TActionList::shortCutOf(selected_) : 0);
    button(QStringLiteral("Assign"))->setEnabled(selected_ != nullptr);
    QPixmap pixmap;
    // A bitmap that exists but cannot be read is ignored, and the command's icon is used in its
    // place.
    if (file && IsRegularFile(file->bitmapPath())) {
        try {
            pixmap.loadFromData(ReadRegularFile(file->bitmapPath()));
        } catch (const EFileError&) {
        }
    }
    // With no file selected the pixmap stays null, which clears the picture.
    if (pixmap.isNull() && file) {
        const QIcon icon = selected_ ? selected_->icon() : QIcon::fromTheme(QStringLiteral("system-run"));
        pixmap = icon.pixmap(32, 32);
    }
    picture_->setPixmap(pixmap);
}

void TExtForm::assign()
{
    if (!selected_)
        return;
    const TShortCut current = TActionList::shortCutOf(selected_);
    const TShortCut wanted = hotKey_->shortCut();
    // An unchanged key writes nothing.
    if (wanted == current)
        return;
    // On a clash the box is put back to the current key, so it does not show a key that was never
    // assigned.
    if (QAction* owner = commands_.shortcutOwner(wanted, selected_)) {
        hotKey_->setShortCut(current);
        const ExtensionFile* file = commands_.fileOf(owner);
        // The owner is named by its file when it is an extension, and otherwise by its menu text
        // without ampersands.
        const QString caption = file ? file->fileName : StripAmpersands(owner->text());
        frame_.dialogs().error(this, QStringLiteral("This Shortcut is currently assigned to \"%1\"\r\nUse another "
                                                    "Shortcut, or delete this Shortcut from the other Command.")
                                         .arg(caption));
        return;
    }
    // The key takes effect for this session before it is stored, so a failed settings write still
    // leaves the action using the new key.
    TActionList::setShortCut(selected_, wanted);
    try {
        WriteSettingInteger(SettingsFilePath(), QStringLiteral("ShortCutsExt"), selected_->objectName(), wanted);
    } catch (const ENorvelError& e) {
        frame_.dialogs().error(this, e.message());
    }
}

void TExtForm::add()
{
    const ExtensionKindInfo& info = ExtensionKindOf(kind_);
    QString name = info.newFileName;
    // The name field starts with the kind's default new-file name. Cancel, or a kind that cannot
    // add files, stops here.
    if (info.addExtension.isEmpty() || !frame_.dialogs().askText(this, QString(), QString(), name))
        return;
    const QString problem = CheckNewExtensionName(kind_, name);
    if (!problem.isEmpty()) {
        frame_.dialogs().error(this, problem);
        return;
    }
    const ExtensionFolders& folders = commands_.folders();
    const QString path = folders.userFolder(kind_) + u'/' + name;
    // A name already used in either folder is refused, so a new user file cannot shadow an
    // installed one.
    if (KindOfFile(path) != FileKind::Missing || KindOfFile(folders.programFolder(kind_) + u'/' + name) != FileKind::Missing) {
        frame_.dialogs().error(this, name + QStringLiteral(" already exists!"));
        return;
    }
    try {
        if (!QDir().mkpath(folders.userFolder(kind_)))
            throw EFileWriteError(QStringLiteral("Unable to create the folder %1").arg(folders.userFolder(kind_)));
        // The kind's template is written atomically, so a failed write leaves no partial file.
        WriteFileAtomically(path, ExtensionTemplate(kind_), QStringLiteral("Unable to write to %1"));
    } catch (const ENorvelError& e) {
        frame_.dialogs().error(this, e.message());
        return;
    }
    commands_.addCommand({kind_, name, path, true, {}});
    // The new file is listed and selected at once, ready for a hot key.
    refresh(name);
}

void TExtForm::edit()
{
    const ExtensionFile* chosen = selectedFile();
    if (!chosen || ExtensionKindOf(kind_).addExtension.isEmpty())
        return;
    // The file is copied, because refresh() rebuilds files_ and the pointer would no longer be
    // valid.
    const ExtensionFile file = *chosen;
    // A user file is saved in place. An installed file is saved as a copy of the same name in the
    // user folder, and the installed file is left as it is.
    const QString savePath = file.userFile ? file.path : commands_.folders().userFolder(kind_) + u'/' + file.fileName;
    try {
        TExtEditForm editor(file.path, savePath, frame_.highlighters(), frame_.dialogs(), this);
        // The editor is built inside the try because its constructor throws when the file cannot
        // be read. A rejected dialog, or a user file saved in place, needs no change to the
        // command.
        if (editor.exec() != QDialog::Accepted || file.userFile)
            return;
    } catch (const ENorvelError& e) {
        frame_.dialogs().error(this, e.message());
        return;
    }
    // The installed file now has the user's copy in front of it.
    if (QAction* command = commands_.commandForFile(kind_, file.fileName))
        commands_.retarget(command, savePath, true);
    refresh(file.fileName);
}

void TExtForm::remove()
{
    const ExtensionFile* chosen = selectedFile();
    if (!chosen)
        return;
    // The file is copied, for the same reason as in edit().
    const ExtensionFile file = *chosen;
    if (frame_.dialogs().askOkCancel(this, QStringLiteral("Do you want to delete %1?").arg(file.fileName)) != UserDialogs::Ok)
        return;
    QAction* command = commands_.commandForFile(kind_, file.fileName);
    // The check comes after the confirmation, so an installed file is refused only once the user
    // has confirmed.
    if (!file.userFile) {
        frame_.dialogs().error(this, QStringLiteral("Unable to delete %1: it is installed with Norvel. Only files in "
                                                    "%2 can be deleted.")
                                         .arg(file.path, commands_.folders().userFolder(kind_)));
        return;
    }
    if (::unlink(QFile::encodeName(file.path).constData()) != 0) {
        // The command stays: the file is still there and still runs.
        frame_.dialogs().error(this, QStringLiteral("Unable to delete %1: %2")
                                         .arg(file.path, QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    const QString installed = commands_.folders().programFolder(kind_) + u'/' + file.fileName;
    // Deleting a user copy uncovers the installed file of the same name when one exists, and the
    // command then points back at it. Otherwise the command goes away with the file.
    if (command) {
        if (IsRegularFile(installed))
            commands_.retarget(command, installed, false);
        else
            commands_.removeCommand(command);
    }
    // After the rebuild nothing is selected.
    refresh(QString());
}

void TExtForm::accept()
{
    QStringList names;
    // The names are collected in list order, checked rows only.
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->checkState() == Qt::Checked)
            names << list_->item(i)->text();
    try {
        WriteExtensionToolbarList(ExtensionToolbarListPath(kind_), names);
    } catch (const ENorvelError& e) {
        frame_.dialogs().error(this, e.message());
        // A failed write keeps the dialog open, so the user can try again or cancel.
        return;
    }
    QDialog::accept();
}
