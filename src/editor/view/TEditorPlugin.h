// The base of editor plug-ins: painting after the text and following whole-line changes.
#pragma once

#include <QRect>

class QPainter;
class TEditor;

// A plug-in joins its editor's list when created and leaves it when destroyed; the
// editor destroys the plug-ins still attached when it is destroyed itself. The editor
// calls every plug-in in list order.
class TEditorPlugin {
public:
    explicit TEditorPlugin(TEditor& owner);
    virtual ~TEditorPlugin();
    TEditorPlugin(const TEditorPlugin&) = delete;
    TEditorPlugin& operator=(const TEditorPlugin&) = delete;

    TEditor& Editor() const { return owner_; }

    // After the text and gutter of a paint, for the 1-based lines firstLine..lastLine.
    virtual void AfterPaint(QPainter& canvas, const QRect& clip, int firstLine, int lastLine) = 0;
    // Whole lines were inserted or removed at the 1-based firstLine.
    virtual void LinesInserted(int firstLine, int count) = 0;
    virtual void LinesDeleted(int firstLine, int count) = 0;

private:
    friend class TEditor;
    TEditor& owner_;
    bool attached_ = true;
};
