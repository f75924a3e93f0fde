// The highlighter for differences and patches.
#include "highlight/languages/TDiffHighlighter.h"

#include "highlight/HighlighterRegistry.h"

#include <string_view>

namespace {

constexpr char Sample[] =
    "diff --git a/src/main.c b/src/main.c\n"
    "--- a/src/main.c\n"
    "+++ b/src/main.c\n"
    "@@ -1,4 +1,4 @@\n"
    " #include <stdio.h>\n"
    " int main(void)\n"
    "-{ printf(\"hello\\n\"); }\n"
    "+{ puts(\"hello\"); }\n";

// Lines that describe files rather than change them.
constexpr std::string_view FileHeaders[] = {
    "diff ", "--- ", "+++ ", "*** ", "Index: ", "index ", "===", "new file mode", "deleted file mode", "old mode",
    "new mode", "similarity index", "dissimilarity index", "rename from", "rename to", "copy from", "copy to",
    "Binary files", "Only in ",
};

// Reads the count after "-" or "+" in "@@ -12,3 +14,5 @@" at i: a start line, then ","
// and a count, which is 1 when left out. -1 when the text is no such range.
int rangeCount(QByteArrayView line, qsizetype& i)
{
    const qsizetype start = i;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
    if (i == start)
        return -1;
    if (i >= line.size() || line[i] != ',')
        return 1;
    ++i;
    qint64 count = 0;
    const qsizetype digits = i;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
        count = std::min<qint64>(count * 10 + (line[i] - '0'), TDiffHighlighter::MaxCount);
        ++i;
    }
    return i == digits ? -1 : int(count);
}

} // namespace

TDiffHighlighter::TDiffHighlighter() : TTableHighlighter(EndOfLine)
{
    setKindAttribute(Added, addAttribute(QStringLiteral("Added Line"), HtmlColor(0x008000)));
    setKindAttribute(Changed, addAttribute(QStringLiteral("Changed Line"), HtmlColor(0x808000)));
    contextAttribute_ = addAttribute(QStringLiteral("Context Line"));
    setKindAttribute(Context, contextAttribute_);
    fileHeaderAttribute_ = addAttribute(QStringLiteral("File Header"), HtmlColor(0x000080), ClNone, fsBold);
    setKindAttribute(FileHeader, fileHeaderAttribute_);
    hunkHeaderAttribute_ = addAttribute(QStringLiteral("Hunk Header"), HtmlColor(0x800080));
    setKindAttribute(HunkHeader, hunkHeaderAttribute_);
    setKindAttribute(Removed, addAttribute(QStringLiteral("Removed Line"), HtmlColor(0xFF0000)));
    textAttribute_ = addAttribute(QStringLiteral("Text"), HtmlColor(0x808080));
    setKindAttribute(Text, textAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Diff Files (*.diff;*.patch)|*.diff;*.patch"));
}

THighlighterAttributes* TDiffHighlighter::DefaultAttribute(int role) const
{
    switch (role) {
    case darComment: return textAttribute_;
    case darIdentifier: return contextAttribute_;
    case darKeyword: return fileHeaderAttribute_;
    case darWhitespace: return contextAttribute_;
    case darSymbol: return hunkHeaderAttribute_;
    default: return nullptr;
    }
}

QByteArray TDiffHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

// A line is scanned whole; its end-of-line token follows.
void TDiffHighlighter::Advance()
{
    tokenStart_ = run_;
    if (atEnd()) {
        // An empty line inside a hunk is a context line whose blank a tool took away.
        if (length_ == 0 && (state_ & InHunk))
            state_ = hunkState((state_ & MaxCount) - 1, ((state_ >> 15) & MaxCount) - 1);
        endOfLine();
        return;
    }
    int kind = -1;
    if (state_ & InHunk) {
        int oldLines = state_ & MaxCount;
        int newLines = (state_ >> 15) & MaxCount;
        switch (line_[0]) {
        case ' ': kind = Context; --oldLines; --newLines; break;
        case '-': kind = Removed; --oldLines; break;
        case '+': kind = Added; --newLines; break;
        case '\\': kind = Text; break;   // "\ No newline at end of file"
        default: break;
        }
        state_ = kind < 0 ? Normal : hunkState(oldLines, newLines);
    }
    if (kind < 0)
        kind = headerOrOther();
    toLineEnd(kind);
}

int TDiffHighlighter::headerOrOther()
{
    if (matchAt(0, "@@")) {
        // "@@ -12,3 +14,5 @@": the old and new lines that follow.
        const QByteArrayView line(line_, length_);
        qsizetype i = 2;
        while (i < length_ && line_[i] == ' ') ++i;
        if (at(i) == '-') {
            ++i;
            const int oldLines = rangeCount(line, i);
            while (i < length_ && line_[i] == ' ') ++i;
            if (oldLines >= 0 && at(i) == '+') {
                ++i;
                const int newLines = rangeCount(line, i);
                if (newLines >= 0)
                    state_ = hunkState(oldLines, newLines);
            }
        }
        return HunkHeader;
    }
    // The line between a patch's message and its file list, and a mail's signature line.
    const QByteArrayView line(line_, length_);
    if (line == "---" || line == "-- ")
        return Text;
    for (std::string_view header : FileHeaders)
        if (matchAt(0, header))
            return FileHeader;
    switch (line_[0]) {
    case '+': case '>': return Added;
    case '-': case '<': return Removed;
    case '!': return Changed;
    case ' ': return Context;
    default: return Text;
    }
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TDiffHighlighter>()
{
    return std::make_unique<TDiffHighlighter>();
}
