// The remote browser: walks the server's folders, picks or names a remote file, and
// manages the server's files.
#pragma once

#include "ftp/FtpBrowserModel.h"
#include "ftp/FtpClient.h"
#include "ftp/TFTPLogin.h"

#include <QDialog>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class UserDialogs;

// Every remote operation is one call of the transport library on the connection the
// connection dialog opened, run off the user-interface thread. The current folder has
// no trailing "/" except the root itself. Closing the window, in any way, logs out and
// keeps its size, view and column widths.
class TFTPBrowseDialog : public QDialog {
    Q_OBJECT
public:
    TFTPBrowseDialog(QWidget* parent, UserDialogs& dialogs, const TFTPLogin& login, bool saveMode,
                     const QString& startName, const QString& caption);
    ~TFTPBrowseDialog() override;

    // The joined path of the current folder and the name in "File Name:".
    QString remotePath() const;
    const QString& currentFolder() const { return folder_; }
    const FtpBrowserModel& model() const { return model_; }
    QTreeWidget* list() const { return list_; }
    QLineEdit* fileNameBox() const { return fileName_; }
    QLabel* statusPanel(int i) const { return status_[i]; }

    // The commands (also for tests).
    void changeFolder(const QString& path);
    void refreshListing();
    void openSelected();
    void goUp();
    void newFolder();
    void deleteSelected();
    void refresh();
    void reconnect();
    void sendCommands();
    void headerClicked(int column);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    bool call(const std::function<bool()>& f);
    void fillList();
    void updateStates();
    void rowRenamed(QTreeWidgetItem* item, int column);
    void setReportView(bool report);

    UserDialogs& dialogs_;
    TFTPLogin login_;
    FtpClient client_;
    bool saveMode_;
    QString folder_;
    FtpBrowserModel model_;
    QComboBox* browseIn_;
    QTreeWidget* list_;
    QLineEdit* fileName_;
    QPlainTextEdit* commands_;
    QPushButton* openButton_;
    QPushButton* sendButton_;
    QLabel* status_[2];
    QAction *up_, *newFolder_, *delete_, *rename_, *refresh_, *reconnect_, *listView_, *reportView_, *open_;
    QString renaming_;   // the old name while a caption is edited
    bool shownOnce_ = false;
    bool filling_ = false;
};
