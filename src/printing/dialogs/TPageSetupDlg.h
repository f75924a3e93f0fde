// The page setup dialog: margins and options on one page, header and footer on the other.
#pragma once

#include "printing/TPageSetupForm.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTextEdit;
class QToolButton;
class UserDialogs;

// Shows a TPageSetupForm and gives it back as edited. "OK" closes only when every
// margin is a valid number ("Invalid number!" otherwise, with the field focused), so an
// invalid margin never reaches the settings file. Each part editor holds one line per
// header or footer line, each line in its own font.
class TPageSetupDlg : public QDialog {
    Q_OBJECT
public:
    TPageSetupDlg(UserDialogs& dialogs, QWidget* parent = nullptr);
    ~TPageSetupDlg() override;

    void setForm(const TPageSetupForm& form);
    TPageSetupForm form() const;

    // Loading and saving as the frame does it.
    void loadFromSettings(const QString& settingsFile);
    void saveToSettings(const QString& settingsFile) const;
    void loadFromEngine(const TPageSetup& setup);
    // False (after "Invalid number!") when a margin is not valid; see TPageSetupForm::applyTo.
    bool applyToEngine(TPageSetup& setup);

    QTabWidget* pages() const { return pages_; }
    QLineEdit* marginField(int field) const { return margins_[field]; }
    QComboBox* unitsBox() const { return units_; }
    QTextEdit* partEditor(int part) const { return parts_[part]; }
    // The header and footer tool bar's buttons by hint ("Page number", "Bold", ...).
    QToolButton* toolButton(const QString& hint) const;

    // What the tool bar's buttons do to the last focused part editor.
    void insertMacro(const QString& macro);
    void toggleLineStyle(int style);   // fsBold, fsItalic or fsUnderline
    void setLineFont(const TPrintFont& font);

    void accept() override;

private:
    QWidget* buildMarginsPage();
    QWidget* buildHeaderFooterPage();
    QWidget* buildFramePanel(bool header);
    void unitsChanged(int index);
    void focusChanged(QWidget* now);
    void chooseFont();
    void chooseColor(bool header, bool shade);
    void showColor(QLabel* swatch, TColorRef color);
    void setPartLines(QTextEdit* editor, const QList<TPageSetupForm::PartLine>& lines);
    QList<TPageSetupForm::PartLine> partLines(const QTextEdit* editor) const;
    void updateToolBar();
    // The first field that is not a valid margin, or -1.
    int invalidMargin() const;

    UserDialogs& dialogs_;
    QTabWidget* pages_;
    QComboBox* units_ = nullptr;
    int shownUnits_ = 0;
    QLineEdit* margins_[MarginFieldCount] = {};
    QCheckBox* mirrorMargins_ = nullptr;
    QCheckBox* lineNumbers_ = nullptr;
    QCheckBox* lineNumbersInMargin_ = nullptr;
    QCheckBox* highlight_ = nullptr;
    QCheckBox* colors_ = nullptr;
    QCheckBox* wrap_ = nullptr;
    struct FrameControls {
        QCheckBox* line = nullptr;
        QCheckBox* box = nullptr;
        QCheckBox* shadow = nullptr;
        QCheckBox* mirror = nullptr;
        QLabel* lineSwatch = nullptr;
        QLabel* shadeSwatch = nullptr;
        TColorRef lineColor = 0;
        TColorRef shadeColor = 0xFFFFFF;
    } header_, footer_;
    QTextEdit* parts_[PagePartCount] = {};
    QTextEdit* target_ = nullptr;   // the last focused part editor
    QList<QToolButton*> tools_;
    TPrintFont headerFont_, footerFont_;
    QMetaObject::Connection focusWatch_;
};
