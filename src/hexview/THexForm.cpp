/*
 * Wraps a HexView in a window with a toolbar for opening and saving one file, spin boxes for the
 * row and column widths, a text translation list, and a status line. The toolbar widgets push
 * their values into the view through signal connections. The view's caret, byte-change and go-to
 * signals come back to refresh the status and Save state, or to run the offset dialog. The saving_
 * flag is the shared guard: while a save runs, Save is disabled, a second save is refused, and
 * mayDiscardChanges refuses, so loading and closing wait.
 */
#include "hexview/THexForm.h"

#include "core/NorvelError.h"
#include "hexview/HexOffsetFormat.h"
#include "hexview/HexView.h"
#include "shell/UserDialogs.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProgressDialog>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>

THexForm::THexForm(UserDialogs& dialogs, const QIcon& openIcon, const QIcon& saveIcon, QWidget* parent)
    : QMainWindow(parent, Qt::Window), dialogs_(dialogs), view_(new HexView(this))
{
    setObjectName(QStringLiteral("HexForm"));
    setWindowTitle(QStringLiteral("Hex-viewer"));
    resize(760, 480);
    setCentralWidget(view_);
    // The open dialog starts here until a save succeeds, which moves it to the saved file's
    // folder.
    openFolder_ = QDir::homePath();

    auto* bar = addToolBar(QStringLiteral("Hex-viewer"));
    bar->setObjectName(QStringLiteral("HexToolbar"));
    bar->setMovable(false);
    bar->setIconSize(QSize(16, 16));
    bar->addSeparator();
    open_ = bar->addAction(openIcon, QStringLiteral("Open"), this, &THexForm::openFile);
    open_->setShortcut(QKeySequence::Open);
    save_ = bar->addAction(saveIcon, QStringLiteral("Save"), this, [this] { saveFile(); });
    save_->setShortcut(QKeySequence::Save);
    bar->addSeparator();

    // The view clamps as well; the fields' limits only keep what they show true.
    bar->addWidget(new QLabel(QStringLiteral(" Bytes per row "), bar));
    bytesPerRow_ = new QSpinBox(bar);
    bytesPerRow_->setRange(1, HexLayout::MaxBytesPerRow);
    bytesPerRow_->setValue(16);
    bytesPerRow_->setToolTip(QStringLiteral("Bytes per row"));
    bar->addWidget(bytesPerRow_);
    bar->addWidget(new QLabel(QStringLiteral(" Bytes per column "), bar));
    bytesPerColumn_ = new QSpinBox(bar);
    bytesPerColumn_->setRange(1, 16);
    bytesPerColumn_->setValue(2);
    bytesPerColumn_->setToolTip(QStringLiteral("Bytes per column"));
    bar->addWidget(bytesPerColumn_);
    bar->addSeparator();
    translation_ = new QComboBox(bar);
    translation_->addItems({QStringLiteral("As Is"), QStringLiteral("Dos8"), QStringLiteral("ASCII"),
                            QStringLiteral("Mac"), QStringLiteral("BCD")});
    translation_->setToolTip(QStringLiteral("Text translation"));
    bar->addWidget(translation_);

    // Changing the row width caps the column spin box at the view's row width, then sends the
    // column value again. For example, with row 16 and column 8, setting row 4 lowers the maximum
    // to 4, the column becomes 4, and the view gets 4.
    connect(bytesPerRow_, &QSpinBox::valueChanged, this, [this](int value) {
        view_->setBytesPerRow(value);
        bytesPerColumn_->setMaximum(view_->bytesPerRow());
        view_->setBytesPerColumn(bytesPerColumn_->value());
    });
    connect(bytesPerColumn_, &QSpinBox::valueChanged, this, [this](int value) { view_->setBytesPerColumn(value); });
    connect(translation_, &QComboBox::currentIndexChanged, this,
            [this](int index) { view_->setTranslation(HexTranslationFromIndex(index)); });
    connect(view_, &HexView::goToRequested, this, &THexForm::goToOffset);
    connect(view_, &HexView::caretMoved, this, &THexForm::updateState);
    connect(view_, &HexView::bytesChanged, this, &THexForm::updateState);

    status_ = new QLabel(this);
    statusBar()->addWidget(status_, 1);
    // No file is open yet, so this clears the status and disables Save.
    updateState();
}

void THexForm::updateState()
{
    const HexByteModel& model = view_->model();
    save_->setEnabled(model.isOpen() && !saving_);
    if (!model.isOpen()) {
        status_->clear();
        return;
    }
    const HexOffsetFormat& format = view_->offsetFormat();
    // Gives, for example, "* data.bin   <caret offset> / 1,048,576": the star marks unsaved
    // changes, and the size uses the locale's digit grouping.
    status_->setText(QStringLiteral("%1%2   %3 / %4")
                         .arg(model.isModified() ? QStringLiteral("* ") : QString(), model.fileName(),
                              format.format(view_->cursor().offset(), model.size()),
                              QLocale().toString(model.size())));
}

bool THexForm::mayDiscardChanges()
{
    // A save in progress shows its own progress box; refusing here keeps load and close from
    // running under it.
    if (saving_)
        return false;
    if (!view_->model().isModified())
        return true;
    switch (dialogs_.askYesNoCancel(this, QStringLiteral("Save changes to %1?").arg(view_->model().fileName()))) {
    // Going on depends on the save succeeding, so cancelling the save dialog also keeps the
    // changes and the window.
    case UserDialogs::Yes: return saveFile();
    case UserDialogs::No:
        // Dropping the changes reverts the view's bytes, so a hidden window keeps the file loaded
        // but unmodified.
        view_->revert();
        return true;
    default: return false;
    }
}

void THexForm::openFile()
{
    // Only the first chosen name is loaded; an empty list, from a cancelled dialog, does nothing.
    const QStringList names = dialogs_.openFileNames(this, openFolder_, QString::fromLatin1(FileFilter));
    if (!names.isEmpty())
        load(names.first());
}

bool THexForm::load(const QString& path)
{
    if (!mayDiscardChanges())
        return false;
    // By now mayDiscardChanges may already have saved or reverted; a failed open reports the error
    // and keeps the current file in the view.
    try {
        view_->openFile(path);
    } catch (const ENorvelError& e) {
        dialogs_.error(this, e.message());
        return false;
    }
    // The save dialog later suggests this folder for the loaded file's name.
    saveFolder_ = QFileInfo(path).absolutePath();
    updateState();
    return true;
}

bool THexForm::saveFile()
{
    HexByteModel& model = view_->model();
    if (!model.isOpen() || saving_)
        return false;
    // Example: with saveFolder_ "/home/u/out" and file "/tmp/a.bin", the suggestion is
    // "/home/u/out/a.bin"; with no saveFolder_ it is the file's own path.
    const QString suggestion = QFileInfo(saveFolder_.isEmpty() ? model.fileName() : saveFolder_ + u'/'
                                             + QFileInfo(model.fileName()).fileName()).absoluteFilePath();
    const QString path = dialogs_.saveFileName(this, suggestion, QString::fromLatin1(FileFilter));
    if (path.isEmpty())
        return false;

    // A large file takes a while: a progress box that can cancel, shown only when slow.
    QProgressDialog progress(QStringLiteral("Saving %1...").arg(path), QStringLiteral("Cancel"), 0, 1000, this);
    // The box is application-modal and appears only after 500 ms. Without auto-reset it is not
    // reset or hidden when it reaches 1000 before close.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(500);
    progress.setAutoReset(false);
    // Set before the save runs, because the progress box processes events. updateState then
    // disables Save, and a reentrant save or discard is refused.
    saving_ = true;
    updateState();
    bool saved = false;
    try {
        saved = view_->save(path, [&](qint64 done, qint64 total) {
            // Progress is scaled to 0..1000, so 512 of 2048 bytes gives 250; qMax keeps an empty
            // file from dividing by zero. Returning false asks the save to stop.
            progress.setValue(int(done * 1000 / qMax<qint64>(total, 1)));
            return !progress.wasCanceled();
        });
    } catch (const ENorvelError& e) {
        // The flag is cleared before the error dialog, so Save is enabled again whatever happens
        // next.
        saving_ = false;
        progress.close();
        dialogs_.error(this, e.message());
        updateState();
        return false;
    }
    saving_ = false;
    progress.close();
    if (saved)
        openFolder_ = QFileInfo(path).absolutePath();
    updateState();
    return saved;
}

void THexForm::goToOffset()
{
    const HexByteModel& model = view_->model();
    // An empty file has no offset to go to.
    if (model.size() == 0)
        return;
    // The dialog is prefilled with the caret offset in uppercase hexadecimal; 255 becomes "FF".
    QString text = QString::number(view_->cursor().offset(), 16).toUpper();
    if (!dialogs_.askText(this, QStringLiteral("Go to offset"),
                          QStringLiteral("Offset (hexadecimal; # before a decimal number):"), text))
        return;
    qint64 offset = 0;
    if (!ParseHexOffset(text, &offset)) {
        dialogs_.error(this, QStringLiteral("\"%1\" is not an offset.").arg(text));
        return;
    }
    // Valid offsets run from 0 to size - 1. The message shows the offset in the view's format and
    // the size in decimal.
    if (offset >= model.size()) {
        dialogs_.error(this, QStringLiteral("Offset %1 is beyond the end of the file (%2 bytes).")
                                 .arg(view_->offsetFormat().format(offset, model.size()))
                                 .arg(model.size()));
        return;
    }
    view_->goToOffset(offset);
}

void THexForm::closeEvent(QCloseEvent* event)
{
    // Closing only hides the window; the file stays loaded.
    if (!mayDiscardChanges()) {
        event->ignore();
        return;
    }
    event->accept();
}
