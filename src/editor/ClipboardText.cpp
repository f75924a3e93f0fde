// The plain text that other programs read from a copy, made off the copying thread.
#include "editor/ClipboardText.h"

#include "editor/CharacterSet.h"

#include <cstring>
#include <future>
#include <thread>

namespace {

// Above this many bytes the conversion starts at once on a thread of its own.
constexpr qsizetype ThreadedBytes = 1 << 20;

} // namespace

QString ClipboardPlainText(QByteArrayView text, const CharacterSet& charset)
{
    QByteArray lf(text.size(), Qt::Uninitialized);
    char* d = lf.data();
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const void* cr = std::memchr(p, '\r', size_t(end - p));
        const char* stop = cr ? static_cast<const char*>(cr) : end;
        std::memcpy(d, p, size_t(stop - p));
        d += stop - p;
        p = stop;
        if (p < end) {
            if (p + 1 < end && p[1] == '\n') ++p;   // CR LF becomes LF
            else *d++ = '\r';
            if (p < end && *p == '\n') { *d++ = '\n'; ++p; }
        }
    }
    lf.truncate(d - lf.data());
    return charset.toUnicode(lf);
}

IEditorClipboard::PlainTextSource DeferredClipboardText(const QByteArray& block, const CharacterSet& charset)
{
    const QByteArrayView text = block.size() >= 2 ? QByteArrayView(block).sliced(1, block.size() - 2) : QByteArrayView();
    const CharacterSet* cs = &charset;
    if (text.size() < ThreadedBytes) {
        // The source keeps its own reference to the bytes it views.
        return [block, text, cs]() { return ClipboardPlainText(text, *cs); };
    }
    // A detached thread, so that replacing the clipboard's contents never waits for it.
    std::promise<QString> promise;
    std::shared_future<QString> result = promise.get_future().share();
    std::thread([promise = std::move(promise), block, text, cs]() mutable {
        promise.set_value(ClipboardPlainText(text, *cs));
    }).detach();
    return [result]() { return result.get(); };
}
