// A document window: one open text with its editor, its file name and its per-document switches.
#pragma once

#include "documents/RemoteDocument.h"
#include "highlight/ColorRef.h"

#include <QWidget>

#include <memory>
#include <optional>

class EncodedDocument;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class TBracketHighlight;
class TCustomEditor;
class TCustomHighlighter;
class TEditor;
struct EditorAppearance;

// Lives inside a QMdiSubWindow of the frame, or alone as a full-screen window. Its caption
// (also its tab's text) is unique among open documents; DocumentFileName is the full path
// of its file or exactly "Untitled".
class TEditForm : public QWidget {
    Q_OBJECT
public:
    static inline const QString Untitled = QStringLiteral("Untitled");

    explicit TEditForm(QWidget* parent = nullptr);
    ~TEditForm() override;

    TEditor& editor() const { return *editor_; }
    TCustomEditor& engine() const;
    // The encoding the document's file is read and written in.
    EncodedDocument& encoding() const { return *encoding_; }
    // Shows a bar above the text (notices about the file); the form takes it over.
    void addBanner(QWidget* banner);
    // Attaches a highlighter (or none) so that its attribute changes repaint the editor.
    void setHighlighter(TCustomHighlighter* highlighter);

    const QString& DocumentFileName() const { return fileName_; }
    // A new name makes the document local again (see setRemote).
    void SetDocumentFileName(const QString& name) { fileName_ = name; remote_.reset(); }
    bool hasFile() const { return fileName_ != Untitled; }

    // ---- remote documents: the name is then "ftp://host/path", never a local path -----
    bool isRemote() const { return remote_.has_value(); }
    const std::optional<RemoteOrigin>& remote() const { return remote_; }
    void setRemote(const RemoteOrigin& origin) { remote_ = origin; }

    QString caption() const { return caption_; }
    // Sets the caption, and the title of the window that holds the form.
    void setCaption(const QString& caption);

    bool BracketHighlight() const;
    void SetBracketHighlight(bool on);
    TColorRef BracketColor() const;
    void SetBracketColor(TColorRef color);

    // The sub-window that holds the form while it is not full screen.
    QMdiSubWindow* subWindow() const { return subWindow_; }
    void setSubWindow(QMdiSubWindow* window) { subWindow_ = window; }

    QToolBar* fullScreenBar() const { return fullBar_; }
    void setContextMenu(QMenu* menu);
    // Colours, font, gutter and the other looks of the editor settings.
    void applyAppearance(const EditorAppearance& appearance);
    // Line numbers in the gutter (the "Line numbers in Gutter" switch).
    bool lineNumbers() const;
    void setLineNumbers(bool on);

    // The bounds the form had before it went full screen, and whether it was maximized.
    QRect normalBounds;
    bool wasMaximized = false;

    // The form was closed (its window is going away).
    bool isClosed() const { return closed_; }

signals:
    // The form asks whether it may close (the save prompt); the owner decides.
    void closeRequested(TEditForm* form, bool* allowed);
    // The close was granted; the form is destroyed soon after.
    void closed(TEditForm* form);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TEditor* editor_;
    std::unique_ptr<TBracketHighlight> brackets_;
    std::unique_ptr<EncodedDocument> encoding_;   // refers to the editor, so it goes first
    QMenu* contextMenu_ = nullptr;
    QToolBar* fullBar_;
    QString fileName_ = Untitled;
    std::optional<RemoteOrigin> remote_;
    QString caption_;
    QMdiSubWindow* subWindow_ = nullptr;
    bool closed_ = false;
};
