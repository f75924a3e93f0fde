// The Print submenu: print, print preview, page setup and printer setup.
#pragma once

#include "printing/TPageSetup.h"

#include <QString>

#include <functional>
#include <memory>

class QDialog;
class QPrinter;
class TEditForm;
class TEditorPrint;
class TFrameForm;

// Owns the frame's print engine settings (the page setup, from the settings file at
// start, changed only by "Page Setup..." with OK) and its printer, shared by every
// document. A print that cannot start or finish is reported, never taken for done.
class PrintCommands {
public:
    explicit PrintCommands(TFrameForm& frame);
    ~PrintCommands();

    TPageSetup& pageSetup() { return setup_; }
    // The printer every command uses; created at its first use.
    QPrinter& printer();

    // Runs every modal dialog of these commands (print dialog, printer setup, page setup,
    // preview); tests replace it.
    std::function<int(QDialog& dialog)> runDialog;

    void PageSetup();
    void PrinterSetup();
    // The print dialog, then the pages it asks for; $TITLE$ is the document's full path.
    void Print(TEditForm& document);
    // The preview at the first page; $TITLE$ is the document's file name.
    void PrintPreview(TEditForm& document);

    // An engine for the document as its editor shows it (text, font, highlighter, tabs,
    // encoding), measured for the printer's paper.
    std::unique_ptr<TEditorPrint> engineFor(TEditForm& document, const QString& title);

private:
    TFrameForm& frame_;
    TPageSetup setup_;
    std::unique_ptr<QPrinter> printer_;
};
