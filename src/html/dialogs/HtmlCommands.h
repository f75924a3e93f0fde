// The HTML commands: tags, picture and colour, the preview and the three exports.
#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QDialog;
class QWidget;
class TCustomExporter;
class TEditForm;
class TFrameForm;

// Works for the frame on its active document. The preview's browser window is the
// program norvel-preview (PreviewProcess.h), so the editor never loads the browser
// engine; tests put a browser of their own in its place.
class HtmlCommands {
public:
    explicit HtmlCommands(TFrameForm& frame);

    // Shows the file modally in a browser window (maximized when asked); none set: the
    // preview program.
    using PreviewBrowser = std::function<void(QWidget* parent, const QString& file, bool maximized)>;
    static void setPreviewBrowser(PreviewBrowser browser);

    // Runs the modal dialogs of these commands (the colour dialog); tests replace it.
    std::function<int(QDialog& dialog)> runDialog;

    // Wraps the selection of the active document in open and close.
    void wrapSelection(const char* open, const char* close);
    void insertImage();
    void insertColor();
    void previewHtml();
    // "Export HTML...", "Export RTF...", "Export TEX...".
    void exportDocument(TCustomExporter& exporter);

    // The exporter set up as the program exports: title "Norvel Export", the document's
    // highlighter, encoding and tab width, Courier New 13 pixels, the window colour as
    // background, no token backgrounds, system colours as the desktop shows them.
    static void prepareExporter(TCustomExporter& exporter, TEditForm& document);

private:
    template <typename F>
    void guarded(F command);
    bool selTagText() const;

    TFrameForm& frame_;
    QColor lastColor_ = Qt::white;
};
