// Export of the highlighted text as an HTML page.
#pragma once

#include "html/TCustomExporter.h"

// A UTF-8 page (declared in its head) with one style class per look of the highlighter
// and the text in a <pre> block; "&", "<", ">" and '"' are written as entities, so the
// page shows exported markup or scripts as text. The output is also well-formed XML.
class THtmlExporter : public TCustomExporter {
public:
    THtmlExporter();

    QString DefaultFilter() const override;
    QString DefaultExtension() const override { return QStringLiteral(".html"); }

    // text with "&", "<", ">" and '"' as entities (for attribute values and content).
    static QByteArray escaped(QByteArrayView text);

protected:
    void writeHeader(QByteArray& out) override;
    void writeLine(QByteArray& out, QByteArrayView text, std::span<const StyledRun> runs) override;
    void writeFooter(QByteArray& out) override;
    void appendSpecial(QByteArray& out, char c) override;

private:
    int current_ = 0;   // the look of the open <span>, 0 when none is open
};
