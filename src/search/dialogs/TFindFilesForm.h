// The "Find in files..." window: criteria pages, the results as they come, and opening them.
#pragma once

#include "search/TFindFile.h"
#include "search/dialogs/FindResultsModel.h"

#include <QDialog>
#include <QElapsedTimer>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimeEdit;
class QTimer;
class QTreeView;
class UserDialogs;

// Every window starts from the defaults and keeps its criteria between its searches;
// nothing is stored. The search runs on a worker that the window owns: Stop and closing
// the window end it (closing waits for the worker), and the rows found so far stay.
//
// Rows are added in batches a few times a second while the search runs, so the window
// stays responsive however fast files are found. Sorting by a column (click its header;
// again to reverse) is possible once the search has finished.
class TFindFilesForm : public QDialog {
    Q_OBJECT
public:
    // Opens a result: the file, and the line and byte column (1-based) of the match to
    // select with its length in bytes; line 0 when the row has no line.
    using OpenResult = std::function<void(const QString& path, qint64 line, int column, int length)>;

    TFindFilesForm(QWidget* parent, UserDialogs& dialogs, OpenResult open);
    ~TFindFilesForm() override;

    // "&Find": copies the controls into the criteria and starts the search.
    void find();
    // "&Stop".
    void stop();
    // Opens the file (and line) of a results row, as a double-click does.
    void openRow(const QModelIndex& index);

    // Controls, for tests and the benchmark.
    QLineEdit* fileNameField() const { return fileName_; }
    QLineEdit* phraseField() const { return phrase_; }
    QLineEdit* locationField() const { return location_; }
    QCheckBox* wholeWordBox() const { return wholeWord_; }
    QCheckBox* ignoreCaseBox() const { return ignoreCase_; }
    QCheckBox* regularExpressionBox() const { return regex_; }
    QCheckBox* subfoldersBox() const { return subfolders_; }
    QPushButton* findButton() const { return findButton_; }
    QPushButton* stopButton() const { return stopButton_; }
    QTreeView* resultsView() const { return results_; }
    FindResultsModel* results() const { return model_; }
    QLabel* statusLabel() const { return status_; }
    QLabel* progressLabel() const { return progress_; }
    const TFindFile& search() const { return find_; }
    // The criteria the controls hold now.
    TSearchCriteria criteria() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QWidget* buildGeneralPage();
    QWidget* buildDatePage();
    QWidget* buildAdvancedPage();
    void searchBegins();
    void folderChanged(const QString& folder);
    void fileFound(const TFoundFile& file);
    void searchFinished();
    void flushRows();
    void showProgress();

    UserDialogs& dialogs_;
    OpenResult open_;
    TFindFile find_;
    FindResultsModel* model_;
    QElapsedTimer clock_;
    int folderCount_ = 0;
    QString currentFolder_;
    qint64 expandedLines_ = 0;
    int nextToExpand_ = 0;   // rows before it have been considered for opening
    QTimer* flushTimer_;

    QTabWidget* pages_;
    QLineEdit* fileName_;
    QLineEdit* phrase_;
    QCheckBox* wholeWord_;
    QCheckBox* ignoreCase_;
    QCheckBox* regex_;
    QCheckBox* binary_;
    QLineEdit* location_;
    QCheckBox* subfolders_;
    QButtonGroup* dateKind_;
    QCheckBox* afterDateBox_;
    QDateEdit* afterDate_;
    QCheckBox* beforeDateBox_;
    QDateEdit* beforeDate_;
    QCheckBox* afterTimeBox_;
    QTimeEdit* afterTime_;
    QCheckBox* beforeTimeBox_;
    QTimeEdit* beforeTime_;
    QCheckBox* archive_;
    QCheckBox* readOnly_;
    QCheckBox* system_;
    QCheckBox* hidden_;
    QCheckBox* directory_;
    QCheckBox* exactMatch_;
    QSpinBox* atLeast_;
    QSpinBox* atMost_;
    QPushButton* findButton_;
    QPushButton* stopButton_;
    QTreeView* results_;
    QLabel* status_;
    QLabel* progress_;
};
