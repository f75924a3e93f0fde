// The Print submenu: print, print preview, page setup and printer setup.
#include "printing/dialogs/PrintCommands.h"

#include "core/SettingsFile.h"
#include "core/SettingsStore.h"
#include "documents/TEditForm.h"
#include "editor/TCustomEditor.h"
#include "editor/view/TEditor.h"
#include "printing/TPageSetupForm.h"
#include "printing/dialogs/TPageSetupDlg.h"
#include "printing/dialogs/TTestPrintPreviewDlg.h"
#include "printing/view/TEditorPrint.h"
#include "shell/TFrameForm.h"
#include "shell/UserDialogs.h"

#include <QApplication>
#include <QScopeGuard>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

PrintCommands::PrintCommands(TFrameForm& frame) : frame_(frame)
{
    // The default runs the dialog modally and returns its result code.
    runDialog = [](QDialog& dialog) { return dialog.exec(); };
    // The stored page setup; a bad margin falls back to its default without a word.
    TPageSetupForm::fromSettings(SettingsFile(SettingsFilePath())).applyAtStart(setup_);
    TActionList& a = frame_.actions();
    a.handle("actPageSetup", [this] { PageSetup(); });
    a.handle("actPrinterSetup", [this] { PrinterSetup(); });
    // Print and preview do nothing when no document is active.
    a.handle("actPrint", [this] { if (TEditForm* d = frame_.ActiveDocument()) Print(*d); });
    a.handle("actPrintPreview", [this] { if (TEditForm* d = frame_.ActiveDocument()) PrintPreview(*d); });
}

PrintCommands::~PrintCommands() = default;

QPrinter& PrintCommands::printer()
{
    if (!printer_) {
        // Created on first use only, so page setup, printer setup and printing all share the same
        // QPrinter and its choices.
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Margins are the page setup's, measured from the paper's edges.
        printer_->setFullPage(true);
    }
    return *printer_;
}

void PrintCommands::PageSetup()
{
    TPageSetupDlg dialog(frame_.dialogs(), &frame_);
    dialog.loadFromEngine(setup_);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    // The dialog let OK through only with valid margins; the settings file is written
    // first, then the engine takes the values.
    TPageSetup changed = setup_;
    // On an invalid margin applyToEngine has already reported it, and `setup_` stays as it was.
    if (!dialog.applyToEngine(changed))
        return;
    // A failed save is reported, but the engine still takes the new values below.
    try {
        dialog.saveToSettings(SettingsFilePath());
    } catch (const std::exception& e) {
        frame_.dialogs().error(&frame_, QString::fromUtf8(e.what()));
    }
    setup_ = changed;
}

void PrintCommands::PrinterSetup()
{
    // The dialog edits the shared printer directly, so its result does not need checking.
    QPageSetupDialog dialog(&printer(), &frame_);
    runDialog(dialog);
}

std::unique_ptr<TEditorPrint> PrintCommands::engineFor(TEditForm& document, const QString& title)
{
    // This is a copy, so the title never reaches the stored page setup.
    TPageSetup setup = setup_;
    setup.title = title;
    const TCustomEditor& e = document.engine();
    TEditorPrint::Document d;
    d.lines = &e.Lines();
    d.highlighter = e.Highlighter();
    d.charset = &e.Charset();
    d.font = document.editor().Font();
    d.tabWidth = e.TabWidth();
    auto engine = std::make_unique<TEditorPrint>(setup, d);
    QPrinter& p = printer();
    // With full-page mode the rectangle is the whole sheet in device pixels at the printer's
    // resolution, which is what the engine measures against.
    const QRectF paper = p.pageLayout().fullRectPixels(p.resolution());
    engine->setPaper(paper.size(), p.resolution());
    return engine;
}

void PrintCommands::Print(TEditForm& document)
{
    QPrinter& p = printer();
    QPrintDialog dialog(&p, &frame_);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    // Outside a page range, `from` and `to` are both passed as 0.
    const int from = p.printRange() == QPrinter::PageRange ? p.fromPage() : 0;
    const int to = p.printRange() == QPrinter::PageRange ? p.toPage() : 0;
    std::unique_ptr<TEditorPrint> engine = engineFor(document, document.DocumentFileName());
    QString error;
    // A printer that cannot make copies itself (a PDF file) gets them page by page.
    const int copies = p.supportsMultipleCopies() ? 1 : p.copyCount();
    bool printed = false;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard restores the cursor when the block ends, even if print throws.
        const QScopeGuard restore([] { QApplication::restoreOverrideCursor(); });
        printed = engine->print(p, from, to, error, copies);
    }
    if (!printed)
        frame_.dialogs().error(&frame_, error);
}

void PrintCommands::PrintPreview(TEditForm& document)
{
    std::unique_ptr<TEditorPrint> engine = engineFor(document, QFileInfo(document.DocumentFileName()).fileName());
    // The preview's print button runs the full Print command, with its own print dialog and the
    // full path as the title.
    TTestPrintPreviewDlg dialog(*engine, [this, &document] { Print(document); }, &frame_);
    runDialog(dialog);
}
