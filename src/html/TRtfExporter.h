// Export of the highlighted text as a Rich Text Format document.
#pragma once

#include "html/TCustomExporter.h"

// Plain 7-bit RTF: "\", "{" and "}" are escaped, every character outside ASCII is a
// Unicode escape (\uN? with a "?" for readers that know none; characters beyond the
// 16-bit range as a surrogate pair), other control characters are hex escapes. One
// group per stretch of one look; one paragraph per line.
class TRtfExporter : public TCustomExporter {
public:
    TRtfExporter();

    QString DefaultFilter() const override;
    QString DefaultExtension() const override { return QStringLiteral(".rtf"); }

protected:
    void writeHeader(QByteArray& out) override;
    void writeLine(QByteArray& out, QByteArrayView text, std::span<const StyledRun> runs) override;
    void writeFooter(QByteArray& out) override;
    void appendSpecial(QByteArray& out, char c) override;
    void appendCodePoint(QByteArray& out, char32_t codePoint) override;

private:
    // Plain 7-bit text for the header's fields (font name, title).
    void appendHeaderText(QByteArray& out, const QString& text);

    std::vector<QByteArray> openGroups_;   // the control words that start each look
    int current_ = 0;
};
