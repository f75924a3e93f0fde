// The desktop clipboard as the editor engine uses it.
#pragma once

#include "editor/EditorHost.h"

// Plain text as Unicode beside the editor's block format under the MIME type
// application/x-norvel-editor-block (one selection-mode byte, the text bytes, a NUL).
class TEditorClipboard : public IEditorClipboard {
public:
    static QString BlockMimeType();

    bool setContents(const QString& plainText, const QByteArray& block) override;
    bool setDeferredContents(PlainTextSource plainText, const QByteArray& block) override;
    bool hasText() const override;
    bool hasBlock() const override;
    QString text() const override;
    QByteArray block() const override;
};
