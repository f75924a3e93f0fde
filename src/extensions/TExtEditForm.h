// The extensions editor: edits one script or tool file in a modal window.
#pragma once

#include <QDialog>

#include <span>

class QMenu;
class QToolButton;
class TCustomHighlighter;
class TEditor;
class UserDialogs;

// Shows the file in an editor with the highlighter its extension asks for (".ntl" the
// settings-file one, ".js" JavaScript, ".vbs" VBScript). "Save changes" writes the lines
// to the save path (the file itself, or a copy in the user's folder when the file is
// installed with the program) and closes; "Close" closes without writing.
class TExtEditForm : public QDialog {
    Q_OBJECT
public:
    // Throws EFileError when the file cannot be read.
    TExtEditForm(const QString& path, const QString& savePath, std::span<TCustomHighlighter* const> highlighters,
                 UserDialogs& dialogs, QWidget* parent = nullptr);

    TEditor& editor() const { return *editor_; }
    QMenu* insertMenu() const { return insertMenu_; }
    // Writes the editor's lines to the save path (throws EFileError) and closes.
    void save();

    // The highlighter for a file name by its extension, ignoring case: ".ntl" INI, ".js"
    // JavaScript, ".vbs" VBScript; none for any other.
    static TCustomHighlighter* highlighterFor(const QString& fileName, std::span<TCustomHighlighter* const> highlighters);

private:
    void insert(const QString& text);

    TEditor* editor_;
    QMenu* insertMenu_;
    QString savePath_;
    UserDialogs& dialogs_;
};
