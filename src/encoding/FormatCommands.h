// The Format menu's conversions and transforms, the Edit menu's line commands, and each document's encoding field.
#pragma once

#include "editor/TEditorStringList.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QMenu;
class QToolButton;
class TCustomEditor;
class TEditForm;
class TFrameForm;
struct DocumentEncoding;

// Works for the frame on ActiveDocument(); the text logic lives in the core (code tables,
// transforms, replacements, EncodedDocument). Every command that changes text is one undo
// step, and nothing changes a read-only document.
//
// Each document window gets a notice bar that says how its file was read, and the
// question asked before a save would lose characters. The status bar gets one field with
// the active document's encoding and line-break style; clicking it offers "Reopen with
// encoding" and "Save with encoding".
class FormatCommands : public QObject {
    Q_OBJECT
public:
    explicit FormatCommands(TFrameForm& frame);
    ~FormatCommands() override;

    // A new document window: its notice bar and its lossy-save question.
    void attach(TEditForm& form);
    // Shows the document's encoding in the status field (hidden without a document).
    void updateStatus(TEditForm* document);
    QToolButton* statusField() const { return statusField_; }

    // Reads the document's file again in encoding, asking first when that loses changes.
    void reopenWithEncoding(TEditForm& form, const DocumentEncoding& encoding);
    // Converts the document to encoding (asking first when characters would be lost) and
    // saves it; false when nothing was saved.
    bool saveWithEncoding(TEditForm& form, const DocumentEncoding& encoding);

private:
    // Runs command on the active document unless there is none or it is read-only.
    void onDocument(const std::function<void(TEditForm&)>& command, bool changesText = true);
    void convertCodeTables(TEditForm& form);
    void toUnicode(TEditForm& form);
    void fromUnicode(TEditForm& form);
    void xorSelection(TEditForm& form, bool encode);
    void setLineBreaks(TEditForm& form, LineBreakStyle style);
    void transformSelection(TCustomEditor& editor, const std::function<QByteArray(QByteArrayView)>& transform);
    void transformDocument(TCustomEditor& editor, const std::function<QByteArray(QByteArrayView)>& transform);
    // "... Continue anyway?" with OK and Cancel; true for OK.
    bool confirm(const QString& question);
    // A menu of the offered encodings that calls chosen for the active document.
    QMenu* encodingMenu(const QString& title, const std::function<void(TEditForm&, const DocumentEncoding&)>& chosen,
                        TEditForm* only = nullptr);

    TFrameForm& frame_;
    QToolButton* statusField_;
    QMenu* statusMenu_;
};
