// The plain text that other programs read from a copy, made off the copying thread.
#pragma once

#include "editor/EditorHost.h"

#include <QByteArrayView>

class CharacterSet;

// The text of a copied block (its bytes with CR LF breaks, in charset) as other programs
// on this desktop expect it: LF breaks, Unicode.
QString ClipboardPlainText(QByteArrayView text, const CharacterSet& charset);

// A source for IEditorClipboard::setDeferredContents giving ClipboardPlainText of
// block's text (block: selection-mode byte, text, NUL). A large text is converted on a
// thread of its own started at once, so that the copy returns after copying the bytes
// and a paste into another program seldom waits; a small one when first asked for.
// charset must outlive the source (character sets live as long as the program).
IEditorClipboard::PlainTextSource DeferredClipboardText(const QByteArray& block, const CharacterSet& charset);
