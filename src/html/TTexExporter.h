// Export of the highlighted text as a LaTeX document.
#pragma once

#include "html/TCustomExporter.h"

// A UTF-8 LaTeX document (declared with inputenc) in a typewriter font, one paragraph
// per line. Every character TeX treats specially is written as a command that prints it,
// blanks are control spaces (so indentation survives) and tabs are expanded to blanks.
class TTexExporter : public TCustomExporter {
public:
    TTexExporter();

    QString DefaultFilter() const override;
    QString DefaultExtension() const override { return QStringLiteral(".tex"); }

protected:
    void writeHeader(QByteArray& out) override;
    void writeLine(QByteArray& out, QByteArrayView text, std::span<const StyledRun> runs) override;
    void writeFooter(QByteArray& out) override;
    void appendSpecial(QByteArray& out, char c) override;

private:
    std::vector<QByteArray> openings_;   // the commands that start each look
    std::vector<int> closings_;          // how many braces end each look
};
