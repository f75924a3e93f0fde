// norvel --export html|rtf|tex|pdf FILE [-o OUT]: the highlighted export, from a shell, without a window.
#include "html/dialogs/CommandLineExport.h"

#include "core/AtomicFile.h"
#include "core/FileAccess.h"
#include "core/NorvelError.h"
#include "core/SettingsFile.h"
#include "core/SettingsStore.h"
#include "documents/EditorAppearance.h"
#include "editor/CharacterSet.h"
#include "editor/TEditorStringList.h"
#include "highlight/HighlighterCatalogue.h"
#include "highlight/HighlighterRegistry.h"
#include "highlight/TCustomHighlighter.h"
#include "html/THtmlExporter.h"
#include "html/TRtfExporter.h"
#include "html/TTexExporter.h"
#include "printing/TPageSetupForm.h"
#include "printing/view/TEditorPrint.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

const char* const Usage = "Usage: norvel --export html|rtf|tex|pdf FILE [-o OUT]\n"
                          "Writes FILE highlighted as HTML, RTF, TeX or PDF (as printed with the stored page\n"
                          "setup) to OUT, by default FILE with the format's extension added; \"-o -\" writes\n"
                          "HTML, RTF or TeX to standard output.\n";

struct Request {
    QString format;
    QString file;
    QString output;
};

// Prints the problem, if one is given, and then the usage text. It returns 2, the exit status for
// any command line that is not understood.
int usage(const QString& problem)
{
    QTextStream err(stderr);
    if (!problem.isEmpty()) err << "norvel: " << problem << '\n';
    err << Usage;
    return 2;
}

// The document's encoding as the editor would take it: UTF-8 when every line is valid
// UTF-8, else the configured single-byte code page.
const CharacterSet& encodingOf(const TEditorStringList& lines, const SettingsFile& settings)
{
    const CharacterSet& utf8 = CharacterSet::utf8();
    // Bytes below 0x80 are skipped one at a time, and other bytes are decoded as UTF-8. The first
    // invalid sequence switches the whole file to the configured code page. An empty or all-ASCII
    // file counts as UTF-8.
    for (int i = 0, n = lines.Count(); i < n; ++i) {
        const QByteArrayView line = lines.LineView(i);
        for (qsizetype p = 0; p < line.size();) {
            if (uchar(line[p]) < 0x80) { ++p; continue; }
            int length = 1;
            if (CharacterSet::isEscapedByte(utf8.decode(line, p, &length)))
                return CharacterSet::singleByte(
                    settings.readString(QStringLiteral("General"), QStringLiteral("AnsiCodePage"),
                                        QStringLiteral("windows-1252")).toLatin1());
            // Taking at least one byte keeps the scan moving even if decode reports a length of 0.
            p += qMax(length, 1);
        }
    }
    return utf8;
}

void writeOutput(const QString& output, const QByteArray& data)
{
    // "-" wraps the process's standard output in a QFile. A short write or a failed flush becomes
    // an EFileWriteError.
    if (output == QLatin1String("-")) {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly) || out.write(data) != data.size() || !out.flush())
            throw EFileWriteError(QStringLiteral("Cannot write to standard output."));
        return;
    }
    WriteFileAtomically(output, data, QStringLiteral("Cannot write \"%1\": %2"));
}

int runExport(const Request& r)
{
    // The absolute path is used for the kind check, the default output name and the same-path
    // comparison below.
    const QString file = QFileInfo(r.file).absoluteFilePath();
    const FileKind kind = KindOfFile(file);
    if (kind == FileKind::Missing) throw EFileError(QStringLiteral("File not exists: %1").arg(file));
    // Only a regular file is loaded, so a directory, pipe or device is refused before anything is
    // read.
    if (kind != FileKind::Regular) throw EFileError(NotRegularFileMessage(file, kind));
    const QString extension = QLatin1Char('.') + r.format;
    // For example, "notes/a.c" exported as rtf gives "<absolute folder>/notes/a.c.rtf" when -o is
    // missing.
    QString output = r.output.isEmpty() ? file + extension : r.output;
    if (output != QLatin1String("-")) {
        output = QFileInfo(output).absoluteFilePath();
        // Refuses an output that names the input itself, which the export would otherwise replace.
        if (SamePath(output, file)) throw EFileError(QStringLiteral("The export would replace %1 itself.").arg(file));
    }

    TEditorStringList lines;
    lines.LoadFromFile(file);
    const SettingsFile settings(SettingsFilePath());
    const CharacterSet& charset = encodingOf(lines, settings);
    // The character set chosen from the raw bytes is attached to the lines before any exporter or
    // the print engine uses them.
    lines.SetCharacterSet(&charset);
    const EditorAppearance appearance = EditorAppearance::read(settings);

    // The registry's vector owns every highlighter. The raw pointers in components and the chosen
    // highlighter stay valid only while it lives, which is through the end of runExport.
    std::vector<std::unique_ptr<TCustomHighlighter>> highlighters = HighlighterRegistry::createAll();
    std::vector<TCustomHighlighter*> components;
    for (const auto& h : highlighters) components.push_back(h.get());
    LoadHighlighterSettings(components);
    const HighlighterCatalogue catalogue(components);
    TCustomHighlighter* highlighter = HighlighterForExtension(&catalogue, fileExtension(file));

    if (r.format == QLatin1String("pdf")) {
        // A PDF to standard output is refused before any layout work.
        if (output == QLatin1String("-")) throw EFileError(QStringLiteral("A PDF is written to a file: give -o OUT."));
        TPageSetup setup;
        TPageSetupForm::fromSettings(settings).applyAtStart(setup);
        setup.title = file;
        TEditorPrint::Document document;
        document.lines = &lines;
        document.highlighter = highlighter;
        document.charset = &charset;
        document.font = QFont(appearance.fontName, appearance.fontSize);
        document.font.setBold(appearance.fontBold);
        document.font.setItalic(appearance.fontItalic);
        document.tabWidth = appearance.tabWidth;
        TEditorPrint engine(setup, document);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QString error;
        {
            QPdfWriter writer(&buffer);
            writer.setCreator(QStringLiteral("Norvel"));
            writer.setTitle(QFileInfo(file).fileName());
            // US-customary locales get Letter paper and all others get A4. The writer adds no
            // margins of its own.
            writer.setPageSize(QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                                  : QPageSize::A4));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            if (!engine.print(writer, 0, 0, error)) throw EFileWriteError(error);
        }
        writeOutput(output, buffer.data());
        return 0;
    }

    std::unique_ptr<TCustomExporter> exporter;
    // The format was checked against the four names before this point, and pdf returned above, so
    // the last branch is tex.
    if (r.format == QLatin1String("html")) exporter = std::make_unique<THtmlExporter>();
    else if (r.format == QLatin1String("rtf")) exporter = std::make_unique<TRtfExporter>();
    else exporter = std::make_unique<TTexExporter>();
    exporter->Title = QStringLiteral("Norvel Export");
    exporter->Highlighter = highlighter;
    exporter->TabWidth = appearance.tabWidth;
    exporter->Charset = &charset;
    // Standard output receives the whole export built in memory. A file goes through the
    // exporter's own SaveToFile.
    if (output == QLatin1String("-")) writeOutput(output, exporter->ExportAll(lines));
    else exporter->SaveToFile(lines, output);
    return 0;
}

} // namespace

bool IsCommandLineExport(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView arg(argv[i]);
        // Scanning stops at "--", so in "norvel -- --export" the second word is a file name, not a
        // request.
        if (arg == "--") return false;
        if (arg == "--export") return true;
    }
    return false;
}

int RunCommandLineExport(int argc, char** argv)
{
    Request r;
    QStringList rest;
    // "-" on its own counts as a file operand. After "--", every remaining word is an operand,
    // even one that starts with a dash.
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--export")) {
            if (++i >= argc) return usage(QStringLiteral("--export needs a format."));
            // The format is lower-cased, so "HTML" is accepted. A missing --export leaves it
            // empty, which fails the format check.
            r.format = QString::fromLocal8Bit(argv[i]).toLower();
        } else if (arg == QLatin1String("-o") || arg == QLatin1String("--output")) {
            if (++i >= argc) return usage(arg + QStringLiteral(" needs a file name."));
            r.output = QString::fromLocal8Bit(argv[i]);
        } else if (arg == QLatin1String("--")) {
            for (++i; i < argc; ++i) rest << QString::fromLocal8Bit(argv[i]);
        } else if (arg.startsWith(u'-') && arg != QLatin1String("-")) {
            return usage(QStringLiteral("unknown option %1").arg(arg));
        } else {
            rest << arg;
        }
    }
    const QStringList formats{QStringLiteral("html"), QStringLiteral("rtf"), QStringLiteral("tex"), QStringLiteral("pdf")};
    if (!formats.contains(r.format)) return usage(QStringLiteral("unknown export format \"%1\".").arg(r.format));
    if (rest.size() != 1) return usage(QStringLiteral("--export takes exactly one FILE."));
    r.file = rest.first();

    // The application object is created only after parsing succeeds, so usage errors need none.
    // PDF needs the GUI library for fonts, and it runs offscreen unless QT_QPA_PLATFORM is already
    // set.
    std::unique_ptr<QCoreApplication> app;
    if (r.format == QLatin1String("pdf")) {
        // Fonts need the GUI library, but no display: nothing is shown.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    try {
        return runExport(r);
    } catch (const ENorvelError& e) {
        QTextStream(stderr) << "norvel: " << e.message() << '\n';
        return 1;
    }
}
