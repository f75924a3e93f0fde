/*
 * Collects each line plus the line break chosen at construction in one fixed buffer and hands the
 * bytes to the atomic file writer in large writes. writeLine may be called any number of times;
 * commit() must come last, because it flushes what is still buffered before committing the file.
 */
#include "editor/TEditorFileWriter.h"

#include <cstring>

namespace {
// Large enough that per-write system call costs vanish next to copying the text.
constexpr qsizetype BufferSize = 256 * 1024;
}

TEditorFileWriter::TEditorFileWriter(const QString& fileName, LineBreakStyle style)
    : file_(fileName, /*allowDirectFallback=*/true), buffer_(BufferSize, Qt::Uninitialized)
{
    file_.setErrorFormat(QStringLiteral("Cannot save file \"%1\". %2"));
    switch (style) {
    case LineBreakStyle::CrLf: breakBytes_[0] = '\r'; breakBytes_[1] = '\n'; breakSize_ = 2; break;
    case LineBreakStyle::Lf: breakBytes_[0] = '\n'; breakSize_ = 1; break;
    case LineBreakStyle::Cr: breakBytes_[0] = '\r'; breakSize_ = 1; break;
    }
}

void TEditorFileWriter::flush()
{
    if (used_ > 0)
        file_.write(buffer_.constData(), used_);
    used_ = 0;
}

void TEditorFileWriter::writeLine(QByteArrayView text)
{
    // Example: a 10-byte line under CrLf needs 12 bytes; with only 5 bytes free, the buffer is
    // flushed first and the line then starts at offset 0.
    const qsizetype needed = text.size() + breakSize_;
    if (used_ + needed > buffer_.size()) {
        flush();
        // Reached only after the flush, so the long line and its break still follow everything
        // written before, in order.
        if (needed > buffer_.size()) {
            // A line longer than the buffer goes straight to the file.
            file_.write(text.data(), text.size());
            file_.write(breakBytes_, breakSize_);
            return;
        }
    }
    char* d = buffer_.data() + used_;
    if (!text.isEmpty())
        std::memcpy(d, text.data(), size_t(text.size()));
    std::memcpy(d + text.size(), breakBytes_, size_t(breakSize_));
    used_ += needed;
}

void TEditorFileWriter::commit()
{
    flush();
    file_.commit();
}
