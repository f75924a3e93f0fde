// The find and replace dialogs and the question asked before each replacement.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;

// What the find and replace dialogs show and what they give back.
struct SearchDialogValues {
    QString searchText;
    QStringList searchHistory;   // newest first
    QString replaceText;
    QStringList replaceHistory;
    bool backwards = false;
    bool matchCase = false;
    bool fromCaret = false;
    bool selectedOnly = false;
    bool wholeWords = false;
    bool regularExpression = false;
    bool escapeSequences = false;   // the replace dialog only
};

// "Search Text", or "Replace text" with a replacement field and "Escape se&quences". A ">"
// beside the search field offers the pieces of a regular expression, one beside the
// replacement field the escape sequences of control characters.
class TTextSearchDialog : public QDialog {
    Q_OBJECT
public:
    TTextSearchDialog(QWidget* parent, bool replace);

    void setValues(const SearchDialogValues& values);
    SearchDialogValues values() const;

    QComboBox* searchField() const { return search_; }
    QComboBox* replaceField() const { return replace_; }

private:
    void insertIntoSearch(const QString& text, int caretFromEnd);
    void insertIntoReplacement(const QString& text);

    bool replacing_;
    QComboBox* search_;
    QComboBox* replace_ = nullptr;
    QCheckBox* matchCase_;
    QCheckBox* wholeWords_;
    QCheckBox* fromCaret_;
    QCheckBox* selectedOnly_;
    QCheckBox* regularExpression_;
    QCheckBox* escapeSequences_ = nullptr;
    QButtonGroup* direction_;
};

// "Confirm replace": Yes, No, Cancel and Yes to all.
class TConfirmReplaceDialog : public QDialog {
    Q_OBJECT
public:
    enum Answer { Cancel = 0, Skip = 1, Replace = 2, ReplaceAll = 3 };

    explicit TConfirmReplaceDialog(QWidget* parent);
    // Says which pattern is asked about and moves the dialog next to the occurrence:
    // above its line (top upperY) when the line is in the lower third of area, else
    // below it (lowerY is the line's bottom); x is the occurrence's left edge.
    void PlaceNear(const QRect& area, int x, int lowerY, int upperY, const QString& searchText);
    // Where the dialog's top-left corner goes for a dialog of the given size.
    static QPoint placement(QSize dialog, const QRect& area, int x, int lowerY, int upperY);

private:
    QLabel* message_;
};
