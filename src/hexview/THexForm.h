// The "Hex-viewer" window: a toolbar over a hex view of one file, independent of the
// documents.
#pragma once

#include <QIcon>
#include <QMainWindow>

class QAction;
class QComboBox;
class QLabel;
class QSpinBox;
class HexView;
class UserDialogs;

// One window for the whole run: created hidden, shown on demand, and hidden (its file
// kept loaded) when closed. Unsaved changes are never dropped silently: closing the
// window, opening another file and leaving the program ask first.
class THexForm : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* FileFilter = "All files (*.*)|*.*";

    THexForm(UserDialogs& dialogs, const QIcon& openIcon, const QIcon& saveIcon, QWidget* parent = nullptr);

    HexView& view() { return *view_; }
    QSpinBox& bytesPerRowField() { return *bytesPerRow_; }
    QSpinBox& bytesPerColumnField() { return *bytesPerColumn_; }
    QComboBox& translationList() { return *translation_; }
    QAction& openAction() { return *open_; }
    QAction& saveAction() { return *save_; }

    // The toolbar's buttons. Errors are shown and leave the view as it was.
    void openFile();
    // The save dialog, then the save; false when cancelled or failed.
    bool saveFile();
    // Loads path (after asking about unsaved changes); false when it did not load.
    bool load(const QString& path);
    // "Go to offset": asks for an offset and moves the caret there.
    void goToOffset();
    // Asks about unsaved changes: saved or dropped (true), or kept by Cancel (false).
    bool mayDiscardChanges();

    const QString& openFolder() const { return openFolder_; }
    const QString& saveFolder() const { return saveFolder_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void updateState();

    UserDialogs& dialogs_;
    HexView* view_;
    QAction* open_;
    QAction* save_;
    QSpinBox* bytesPerRow_;
    QSpinBox* bytesPerColumn_;
    QComboBox* translation_;
    QLabel* status_;
    QString openFolder_;
    QString saveFolder_;
    bool saving_ = false;
};
