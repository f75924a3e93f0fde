/*
 * Loads a plugin library with dlopen, finds its RunPlugin function and calls it with a table of C
 * callbacks. Each callback's context points to a PluginCall that lives on run's stack. Each
 * callback first checks, through callOf, that the call is still active and on the calling thread,
 * then acts on the frame's active document at that moment. Text and positions are converted
 * between the document's charset and UTF-8, and every exception is turned into a failure code or
 * null. Errors the plugin reports or throws are collected; the call is then marked inactive and
 * the library closed, and only after that are the errors shown.
 */
#include "extensions/PluginHost.h"

#include "documents/TEditForm.h"
#include "editor/TCustomEditor.h"
#include "extensions/DocumentEdits.h"
#include "extensions/plugin/NorvelPlugin.h"
#include "shell/TFrameForm.h"
#include "shell/UserDialogs.h"

#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <cstring>
#include <thread>

#include <dlfcn.h>

namespace {

// What a table function needs; valid while the plugin's RunPlugin runs.
struct PluginCall {
    TFrameForm* frame;
    // A callback made from any other thread is refused with NORVEL_FAILED or null.
    std::thread::id thread;
    // This is cleared once RunPlugin returns, so a context the plugin kept and uses later is
    // refused.
    bool active;
    // Messages from report_error and from exceptions, shown after the library is closed.
    QStringList errors;
};

PluginCall* callOf(void* context)
{
    auto* call = static_cast<PluginCall*>(context);
    // A null, finished or foreign-thread context yields null, which the guards turn into a
    // failure.
    return call && call->active && call->thread == std::this_thread::get_id() ? call : nullptr;
}

// Runs f for a valid call; every exception ends as NORVEL_FAILED, none crosses into C.
template <typename F>
int guarded(void* context, F f)
{
    PluginCall* call = callOf(context);
    if (!call)
        return NORVEL_FAILED;
    try {
        return f(*call);
    } catch (...) {
        return NORVEL_FAILED;
    }
}

char* copyText(const QByteArray& bytes)
{
    // malloc is used so that freeText can release the text with free. For example 3 bytes get 4
    // allocated, the last being 0; a failed allocation returns null.
    char* text = static_cast<char*>(std::malloc(size_t(bytes.size()) + 1));
    if (text) {
        std::memcpy(text, bytes.constData(), size_t(bytes.size()));
        text[bytes.size()] = 0;
    }
    return text;
}

template <typename F>
char* guardedText(void* context, F f)
{
    PluginCall* call = callOf(context);
    if (!call)
        return nullptr;
    try {
        return f(*call);
    } catch (...) {
        return nullptr;
    }
}

// Document bytes as the plugin sees them: a UTF-8 document's bytes as they are, a
// single-byte document's converted.
QByteArray toPlugin(const TCustomEditor& e, QByteArrayView bytes)
{
    // In a single-byte document, one byte of an accented letter becomes two UTF-8 bytes, so
    // lengths differ from the document's.
    return e.Charset().isUtf8() ? bytes.toByteArray() : e.Charset().toUnicode(bytes).toUtf8();
}

QByteArray fromPlugin(const TCustomEditor& e, const char* text)
{
    const QByteArrayView utf8(text);
    return e.Charset().isUtf8() ? utf8.toByteArray() : e.Charset().fromUnicode(QString::fromUtf8(utf8));
}

// A buffer position as a plugin position (column in the line's UTF-8 bytes) and back.
NorvelPosition toPluginPosition(const TCustomEditor& e, TBufferCoord p)
{
    if (e.Charset().isUtf8())
        return {p.LineNumber, p.CharIndex};
    // Only the part of the line before the caret is converted, and its UTF-8 length gives the
    // column. For example, for "äb" with CharIndex 2, inLine is 1 and "ä" is 2 bytes, so the
    // column is 3. Columns past the line's end are added one for one.
    const QByteArrayView line = e.Lines().LineView(p.LineNumber - 1);
    const qsizetype inLine = qMin<qsizetype>(p.CharIndex - 1, line.size());
    const int column = int(toPlugin(e, line.first(inLine)).size()) + 1 + int(p.CharIndex - 1 - inLine);
    return {p.LineNumber, column};
}

TBufferCoord fromPluginPosition(const TCustomEditor& e, NorvelPosition p)
{
    // The line is clamped to 1..LineCount, and stays 1 even for an empty document.
    const int lineNumber = qBound(1, int(p.line), qMax(e.LineCount(), 1));
    const QByteArrayView line = e.Lines().LineView(lineNumber - 1);
    int column = qMax(1, int(p.column));
    if (!e.Charset().isUtf8()) {
        // Walk the line until its converted text reaches the column.
        int bytes = 0, byteIndex = 0;
        // This counts UTF-8 bytes character by character. For "äb" and column 3, the first step
        // makes bytes 2, and the loop stops with byteIndex 1, giving column 2. A column inside a
        // multi-byte character lands after that character.
        while (byteIndex < line.size() && bytes + 1 < column) {
            bytes += int(e.Charset().toUnicode(line.sliced(byteIndex, 1)).toUtf8().size());
            ++byteIndex;
        }
        column = byteIndex + 1;
    }
    // The column is capped at one past the line's end; TBufferCoord takes the column first, the
    // reverse of NorvelPosition.
    return {qMin(column, int(line.size()) + 1), lineNumber};
}

TEditForm* documentOf(PluginCall& call)
{
    // The document is looked up on every call, so after openFile the following calls act on
    // whichever document is then active.
    return call.frame->ActiveDocument();
}

void freeText(void*, char* text)
{
    // The context is unused, so texts can still be freed after the call has ended; std::free
    // accepts null.
    std::free(text);
}

char* getText(void* context)
{
    return guardedText(context, [](PluginCall& call) -> char* {
        TEditForm* d = documentOf(call);
        if (!d) return nullptr;
        const TCustomEditor& e = d->engine();
        QByteArray text;
        // Lines are joined with LF, with none after the last line.
        for (int i = 0; i < e.LineCount(); ++i) {
            if (i) text += '\n';
            text += e.Lines().LineView(i);
        }
        return copyText(toPlugin(e, text));
    });
}

int setText(void* context, const char* text)
{
    return guarded(context, [text](PluginCall& call) {
        TEditForm* d = documentOf(call);
        if (!d) return NORVEL_NO_DOCUMENT;
        if (!text) return NORVEL_FAILED;
        if (d->engine().ReadOnly()) return NORVEL_READ_ONLY;
        DocumentEdits(d->engine()).replaceAll(fromPlugin(d->engine(), text));
        return NORVEL_OK;
    });
}

char* getSelectedText(void* context)
{
    return guardedText(context, [](PluginCall& call) -> char* {
        TEditForm* d = documentOf(call);
        if (!d) return nullptr;
        QByteArray selected = d->engine().SelectedText();
        // CR LF becomes LF before conversion, matching the line breaks that getText uses.
        return copyText(toPlugin(d->engine(), selected.replace("\r\n", "\n")));
    });
}

int replaceSelection(void* context, const char* text)
{
    return guarded(context, [text](PluginCall& call) {
        TEditForm* d = documentOf(call);
        if (!d) return NORVEL_NO_DOCUMENT;
        if (!text) return NORVEL_FAILED;
        if (d->engine().ReadOnly()) return NORVEL_READ_ONLY;
        DocumentEdits(d->engine()).replaceSelection(fromPlugin(d->engine(), text));
        return NORVEL_OK;
    });
}

int getSelection(void* context, NorvelPosition* start, NorvelPosition* end)
{
    return guarded(context, [start, end](PluginCall& call) {
        TEditForm* d = documentOf(call);
        if (!d) return NORVEL_NO_DOCUMENT;
        if (!start || !end) return NORVEL_FAILED;
        const TCustomEditor& e = d->engine();
        // With no selection, both ends report the caret.
        const bool any = e.SelAvail();
        *start = toPluginPosition(e, any ? e.SelectionStart() : e.CaretXY());
        *end = toPluginPosition(e, any ? e.SelectionFinish() : e.CaretXY());
        return NORVEL_OK;
    });
}

int setSelection(void* context, NorvelPosition start, NorvelPosition end)
{
    return guarded(context, [start, end](PluginCall& call) {
        TEditForm* d = documentOf(call);
        if (!d) return NORVEL_NO_DOCUMENT;
        TCustomEditor& e = d->engine();
        // Both positions come by value and are clamped to the document before use.
        const TBufferCoord from = fromPluginPosition(e, start), to = fromPluginPosition(e, end);
        e.PlaceCaretAndSelection(to, from, to);
        return NORVEL_OK;
    });
}

int getCaret(void* context, NorvelPosition* caret)
{
    return guarded(context, [caret](PluginCall& call) {
        TEditForm* d = documentOf(call);
        if (!d) return NORVEL_NO_DOCUMENT;
        if (!caret) return NORVEL_FAILED;
        *caret = toPluginPosition(d->engine(), d->engine().CaretXY());
        return NORVEL_OK;
    });
}

int setCaret(void* context, NorvelPosition caret)
{
    return guarded(context, [caret](PluginCall& call) {
        TEditForm* d = documentOf(call);
        if (!d) return NORVEL_NO_DOCUMENT;
        // The caret position is clamped in the same way as a selection.
        d->engine().SetCaretXY(fromPluginPosition(d->engine(), caret));
        return NORVEL_OK;
    });
}

int openFile(void* context, const char* path)
{
    return guarded(context, [path](PluginCall& call) {
        if (!path || !*path) return NORVEL_FAILED;
        // A relative path is made absolute against the process's current folder.
        return call.frame->OpenDocument(QFileInfo(QString::fromUtf8(path)).absoluteFilePath()) ? NORVEL_OK
                                                                                             : NORVEL_FAILED;
    });
}

char* getFileName(void* context)
{
    return guardedText(context, [](PluginCall& call) -> char* {
        TEditForm* d = documentOf(call);
        // The name is returned as DocumentFileName holds it, whether or not the document has a
        // file.
        return d ? copyText(d->DocumentFileName().toUtf8()) : nullptr;
    });
}

void showMessage(void* context, const char* text)
{
    guarded(context, [text](PluginCall& call) {
        // The message is shown at once, while the plugin waits; the result code is dropped because
        // the callback returns nothing.
        call.frame->dialogs().information(call.frame, QString::fromUtf8(text ? text : ""));
        return NORVEL_OK;
    });
}

void reportError(void* context, const char* text)
{
    guarded(context, [text](PluginCall& call) {
        call.errors << QString::fromUtf8(text ? text : "");
        return NORVEL_OK;
    });
}

} // namespace

void PluginHost::run(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // RTLD_NOW resolves every symbol at load, so unresolved ones fail here with dlerror's text;
    // RTLD_LOCAL keeps the library's symbols from other libraries.
    void* library = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        frame_.dialogs().error(&frame_, QStringLiteral("Unable to load the plugin \"%1\":\n%2")
                                            .arg(name, QString::fromLocal8Bit(::dlerror())));
        return;
    }
    auto entry = reinterpret_cast<NorvelRunPluginFunction>(::dlsym(library, "RunPlugin"));
    if (!entry) {
        ::dlclose(library);
        frame_.dialogs().error(&frame_, QStringLiteral("\"%1\" is not a Norvel plugin: it has no RunPlugin function.")
                                            .arg(name));
        return;
    }

    // This lives on this stack frame; the callbacks may use it only until active is cleared below.
    PluginCall call{&frame_, std::this_thread::get_id(), true, {}};
    // Zero-initialisation leaves unset members null; size and version describe the table's layout
    // to the plugin.
    NorvelPluginApi api{};
    api.size = sizeof api;
    api.version = NORVEL_PLUGIN_API_VERSION;
    api.context = &call;
    api.free_text = freeText;
    api.get_text = getText;
    api.set_text = setText;
    api.get_selected_text = getSelectedText;
    api.replace_selection = replaceSelection;
    api.get_selection = getSelection;
    api.set_selection = setSelection;
    api.get_caret = getCaret;
    api.set_caret = setCaret;
    api.open_file = openFile;
    api.get_file_name = getFileName;
    api.show_message = showMessage;
    api.report_error = reportError;

    // The exception object may live in the library: its message is copied and the object
    // destroyed before the library goes.
    try {
        // The plugin receives the table, the frame and the active document, which may be null.
        entry(&api, &frame_, frame_.ActiveDocument());
    } catch (const std::exception& e) {
        call.errors << QString::fromLocal8Bit(e.what());
    } catch (...) {
        call.errors << QStringLiteral("The plugin \"%1\" failed with an unknown error.").arg(name);
    }
    // From here on, any callback that uses this context is refused before the frame is touched.
    call.active = false;
    ::dlclose(library);
    // The errors are QStrings owned by the host, so they remain valid after the library is closed.
    for (const QString& error : call.errors)
        frame_.dialogs().error(&frame_, error);
}
