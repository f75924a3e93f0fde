// The "Spell Check" dialog: one unknown word, its suggestions and what to do with it.
#pragma once

#include "spelling/SpellCheckRun.h"

#include <QDialog>

class QLineEdit;
class QListWidget;

// Shown modally once per unknown word; answer() tells which button closed it ("Close" and
// closing the window give Close).
class TSpellCheckDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSpellCheckDialog(QWidget* parent);

    // Shows the word and its suggestions: the first suggestion is selected and offered
    // as the replacement; without suggestions the list says "No variants...", is
    // disabled, and the word itself is offered.
    void setWord(const QString& word, const QStringList& suggestions);
    SpellAnswer answer() const { return answer_; }

    QLineEdit* notFound() const { return txtNotFound_; }
    QLineEdit* changeTo() const { return txtChangeTo_; }
    QListWidget* suggestions() const { return lstSuggestions_; }
    // Presses the button with that caption ("Change", "Ignore", ...), as a click does.
    void press(const QString& caption);

private:
    void finish(SpellAnswer::Action action);

    QLineEdit* txtNotFound_;
    QLineEdit* txtChangeTo_;
    QListWidget* lstSuggestions_;
    SpellAnswer answer_;
};
