// The HTML commands: tags, picture and colour, the preview and the three exports.
#include "html/dialogs/HtmlCommands.h"

#include "core/FileAccess.h"
#include "core/NorvelError.h"
#include "core/SettingsStore.h"
#include "documents/TEditForm.h"
#include "editor/CharacterSet.h"
#include "editor/TCustomEditor.h"
#include "editor/view/EditorColors.h"
#include "html/HtmlTags.h"
#include "html/THtmlExporter.h"
#include "html/THtmlPreviewFile.h"
#include "html/dialogs/PreviewProcess.h"
#include "html/TRtfExporter.h"
#include "html/TTexExporter.h"
#include "shell/TFrameForm.h"
#include "shell/UserDialogs.h"

#include <QApplication>
#include <QScopeGuard>
#include <QColorDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>

namespace {

// One preview function is shared by every HtmlCommands object, and setPreviewBrowser replaces it.
// While it is empty, previewHtml starts the separate preview program.
HtmlCommands::PreviewBrowser& previewBrowser()
{
    static HtmlCommands::PreviewBrowser browser;
    return browser;
}

// The picture formats the image command offers, as far as this system reads them.
QString pictureFilter()
{
    // The masks follow the fixed list order, limited to formats QImageReader reports. If only jpg
    // and png are readable, the filter is "All pictures (*.jpg;*.png)|*.jpg;*.png|All Files
    // (*.*)|*.*".
    QStringList masks;
    const QList<QByteArray> supported = QImageReader::supportedImageFormats();
    for (const char* format : {"bmp", "ico", "jpg", "jpeg", "png", "gif", "svg", "webp", "tif", "tiff"})
        if (supported.contains(format))
            masks << QStringLiteral("*.") + QLatin1String(format);
    const QString all = masks.join(u';');
    return QStringLiteral("All pictures (%1)|%1|All Files (*.*)|*.*").arg(all);
}

} // namespace

HtmlCommands::HtmlCommands(TFrameForm& frame) : frame_(frame)
{
    // runDialog is a member that other code may replace. The colour command runs its dialog
    // through it, and by default it is a modal exec.
    runDialog = [](QDialog& dialog) { return dialog.exec(); };
    TActionList& a = frame_.actions();
    const struct {
        const char* action;
        const char* open;
        const char* close;
    } wraps[] = {
        {"actHTMLBold", "<B>", "</B>"},
        {"actHTMLItalic", "<I>", "</I>"},
        {"actHTMLUnderline", "<U>", "</U>"},
        {"actHTMLFont", "<FONT FACE=\"\" COLOR=\"\" SIZE=\"\">", "</FONT>"},
        {"actHTMLLink", "<A HREF=\"\">", "</A>"},
        {"actHTMLComment", "<!-- ", " -->"},
        {"actHTMLP", "<P>", "</P>"},
        {"actHTMLCenter", "<CENTER>", "</CENTER>"},
        {"actHTMLBr", "<BR>", ""},
        {"actHTMLHr", "<HR>", ""},
    };
    // Each table entry wraps the selection in its opening and closing tag; an empty closing tag,
    // as for BR and HR, inserts just the opening one. The lambdas keep pointers to string
    // literals, which last for the whole program.
    for (const auto& w : wraps)
        a.handle(w.action, [this, open = w.open, close = w.close] { wrapSelection(open, close); });
    a.handle("actHTMLPre", [this] {
        if (TEditForm* d = frame_.ActiveDocument()) HtmlTags::PreFormat(d->engine(), selTagText());
    });
    a.handle("actHTMLMarker", [this] {
        if (TEditForm* d = frame_.ActiveDocument()) HtmlTags::UnorderedList(d->engine());
    });
    a.handle("actHTMLTable", [this] {
        if (TEditForm* d = frame_.ActiveDocument()) HtmlTags::Table(d->engine(), selTagText());
    });
    a.handle("actHTMLImage", [this] { insertImage(); });
    a.handle("actHTMLColor", [this] { insertColor(); });
    a.handle("actPreviewHTML", [this] { previewHtml(); });
    a.handle("actExportHTML", [this] {
        THtmlExporter exporter;
        exportDocument(exporter);
    });
    a.handle("actExportRTF", [this] {
        TRtfExporter exporter;
        exportDocument(exporter);
    });
    a.handle("actExportTEX", [this] {
        TTexExporter exporter;
        exportDocument(exporter);
    });
}

void HtmlCommands::setPreviewBrowser(PreviewBrowser browser)
{
    previewBrowser() = std::move(browser);
}

// Only ENorvelError is shown to the user in an error box; any other exception passes through.
template <typename F>
void HtmlCommands::guarded(F command)
{
    try {
        command();
    } catch (const ENorvelError& e) {
        frame_.dialogs().error(&frame_, e.message());
    }
}

// The setting is read from the settings file on each command, so a change takes effect at once; it
// defaults to true.
bool HtmlCommands::selTagText() const
{
    return ReadSettingBool(SettingsFilePath(), QStringLiteral("General"), QStringLiteral("SelTagText"), true);
}

void HtmlCommands::wrapSelection(const char* open, const char* close)
{
    if (TEditForm* d = frame_.ActiveDocument())
        HtmlTags::Wrap(d->engine(), open, close, selTagText());
}

void HtmlCommands::insertImage()
{
    TEditForm* document = frame_.ActiveDocument();
    // Nothing happens without an active document or when the editor is read-only. Of several
    // chosen files, only the first is used.
    if (!document || document->engine().ReadOnly())
        return;
    const QStringList names = frame_.dialogs().openFileNames(&frame_, frame_.openFolder, pictureFilter());
    if (names.isEmpty())
        return;
    const QString name = QFileInfo(names.first()).absoluteFilePath();
    // A name from outside: only a regular file is read, so a pipe cannot block.
    const FileKind kind = KindOfFile(name);
    if (kind != FileKind::Regular) {
        frame_.dialogs().error(&frame_, kind == FileKind::Missing ? QStringLiteral("File not exists!\n%1").arg(name)
                                                                  : NotRegularFileMessage(name, kind));
        return;
    }
    // The size comes from the picture's header; a picture is decoded only when its
    // format cannot tell its size otherwise (within the reader's allocation limit).
    QImageReader reader(name);
    QSize size = reader.size();
    // An empty size means the header did not tell the size, so the picture is decoded once to
    // learn it. If it is still empty, the reader's error text is shown.
    if (size.isEmpty())
        size = reader.read().size();
    if (size.isEmpty()) {
        frame_.dialogs().error(&frame_, QStringLiteral("Cannot read the picture \"%1\": %2").arg(name, reader.errorString()));
        return;
    }
    TCustomEditor& e = document->engine();
    // The image tag goes in with an empty closing tag, so the selection handling matches the other
    // single tags.
    HtmlTags::Wrap(e, HtmlTags::ImageTag(name, size.width(), size.height(), e.Charset()), "", selTagText());
}

void HtmlCommands::insertColor()
{
    TEditForm* document = frame_.ActiveDocument();
    if (!document || document->engine().ReadOnly())
        return;
    // The dialog starts from the last accepted colour. Cancelling leaves lastColor_ and the
    // document unchanged.
    QColorDialog dialog(lastColor_, &frame_);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    const QColor color = dialog.currentColor();
    lastColor_ = color;
    HtmlTags::Wrap(document->engine(), HtmlTags::ColorValue(color.red(), color.green(), color.blue()), "", selTagText());
}

void HtmlCommands::previewHtml()
{
    TEditForm* document = frame_.ActiveDocument();
    if (!document)
        return;
    // The shared function is copied, so a later setPreviewBrowser call does not affect this
    // preview.
    PreviewBrowser browser = previewBrowser();
    if (!browser) {
        const QString program = PreviewProgram();
        // An empty program path means no separate preview is available, so an error is shown and
        // no file is written.
        if (program.isEmpty()) {
            frame_.dialogs().error(&frame_, QStringLiteral("The HTML preview is not available in this build."));
            return;
        }
        // The fallback reports a failed start in the frame's error box instead of throwing.
        browser = [this, program](QWidget* owner, const QString& file, bool maximized) {
            QString error;
            if (!RunPreviewProcess(program, owner, file, maximized, error))
                frame_.dialogs().error(&frame_, error);
        };
    }
    const TCustomEditor& e = document->engine();
    // The copy is written to the settings folder, and file is destroyed when previewHtml returns.
    THtmlPreviewFile file(SettingsFolder(), document->DocumentFileName());
    guarded([&] {
        file.write(e.Lines(), e.Charset().name());
        browser(&frame_, file.path(),
                ReadSettingBool(SettingsFilePath(), QStringLiteral("General"), QStringLiteral("MaxHTML"), false));
    });
    // The preview file goes with `file`.
}

void HtmlCommands::prepareExporter(TCustomExporter& exporter, TEditForm& document)
{
    const TCustomEditor& e = document.engine();
    exporter.Title = QStringLiteral("Norvel Export");
    exporter.Highlighter = e.Highlighter();
    exporter.FontName = QStringLiteral("Courier New");
    exporter.FontPixelHeight = 13;
    exporter.Color = ClWindow;
    exporter.UseBackground = false;
    exporter.TabWidth = e.TabWidth();
    exporter.Charset = &e.Charset();
    // The palette is copied when the exporter is prepared. An invalid colour returns false so that
    // the exporter uses its own fallback; in RTF that is black text. Masking keeps 24 bits and
    // drops alpha.
    exporter.ColorResolver = [palette = QGuiApplication::palette()](TColorRef color, quint32& rgb) {
        const QColor c = EditorColor(color, palette);
        if (!c.isValid()) return false;
        rgb = c.rgb() & 0xFFFFFF;
        return true;
    };
}

void HtmlCommands::exportDocument(TCustomExporter& exporter)
{
    TEditForm* document = frame_.ActiveDocument();
    if (!document)
        return;
    const QFileInfo source(document->DocumentFileName());
    // A document with a file suggests its own folder, and an untitled one suggests the frame's
    // save folder. completeBaseName drops only the last suffix, so "/src/main.c" with RTF suggests
    // "/src/main.rtf".
    const QString folder = document->hasFile() ? source.absolutePath() : frame_.saveFolder;
    const QString suggestion = folder + u'/' + source.completeBaseName() + exporter.DefaultExtension();
    QString name = frame_.dialogs().saveFileName(&frame_, suggestion, exporter.DefaultFilter());
    if (name.isEmpty())
        return;
    // A name typed without any suffix gets the format's extension appended.
    if (QFileInfo(name).suffix().isEmpty())
        name += exporter.DefaultExtension();
    prepareExporter(exporter, *document);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor on every way out, including an exception that guarded does not
    // catch.
    const QScopeGuard restore([] { QApplication::restoreOverrideCursor(); });
    guarded([&] { exporter.SaveToFile(document->engine().Lines(), name); });
}
