// The FTP commands of the real frame, the connection dialog and the remote browser,
// against the local test servers.
#include "core/SettingsStore.h"
#include "documents/DocumentCommands.h"
#include "documents/RecentFiles.h"
#include "documents/TEditForm.h"
#include "editor/TCustomEditor.h"
#include "editor/TEditorStringList.h"
#include "extensions/ExtensionCommands.h"
#include "ftp/FtpBrowserModel.h"
#include "ftp/FtpClient.h"
#include "ftp/PasswordVault.h"
#include "ftp/dialogs/FtpCommands.h"
#include "ftp/dialogs/TFTPBrowseDialog.h"
#include "ftp/dialogs/TFTPDialog.h"

#include "FrameTestSupport.h"
#include "FtpTestServer.h"

#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers the FTP prompts from a script: each connection dialog is handed to the next
// edit (none left: Cancel); passwords come from the list (none left: Cancel).
class ScriptedFtpPrompts : public FtpPrompts {
public:
    ScriptedFtpPrompts(UserDialogs& d, PasswordVault& v) : FtpPrompts(d, v) {}
    std::deque<std::function<void(TFTPLogin&)>> edits;
    std::deque<QString> passwords;
    QList<TFTPLogin> shown;
    int passwordQuestions = 0;
    // Records the login the dialog opened with before any edit, so tests can check what was
    // offered. With no edit left it returns false, which the commands treat as Cancel. A test that
    // queues nothing therefore sees the dialog cancelled.
    bool connection(QWidget*, bool, TFTPLogin& login) override
    {
        shown << login;
        if (edits.empty()) return false;
        edits.front()(login);
        edits.pop_front();
        return true;
    }
    // The count goes up before the queue is checked, so cancelled prompts are counted too. An
    // empty queue leaves the login's password unchanged and reports Cancel.
    bool password(QWidget*, TFTPLogin& login) override
    {
        ++passwordQuestions;
        if (passwords.empty()) return false;
        login.Password = passwords.front();
        passwords.pop_front();
        return true;
    }
};

// Starts one real-mode server per suite over a shared temporary root. Tests write files into that
// root and read them back through onServer, so the server's view and the disk are compared
// directly.
class FtpCommandsTest : public FrameFixture {
protected:
    // The server is started once for all tests here. A failed ASSERT inside this static setup
    // makes gtest fail the suite's tests instead of running them against port 0.
    static void SetUpTestSuite()
    {
        FrameFixture::SetUpTestSuite();
        // No secret store in tests: passwords stay in the (temporary) settings file.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        root = new QTemporaryDir;
        server = new FtpTestServer({"real", root->path()});
        ASSERT_GT(server->port(), 0);
    }
    // The server process is killed before its root folder is removed, so it never serves from a
    // deleted tree.
    static void TearDownTestSuite()
    {
        delete server;
        delete root;
    }
    // These settings go to the fixture's settings file before each frame is built. The short
    // time-outs keep the fault cases from waiting long, and with NewOnStart off a fresh frame has
    // no document until one is opened.
    void SetUp() override
    {
        setting("General", "NewOnStart", "0");
        setting("FTP", "ConnectTimeout", "3");
        setting("FTP", "StallTimeout", "3");
    }

    // A frame whose FTP prompts answer from the script.
    struct Frame {
        TFrameForm frame;
        NoPasswordVault vault;
        ScriptedFtpPrompts* prompts;
        explicit Frame(ScriptedDialogs& dialogs) : frame(&dialogs)
        {
            // Ownership of the prompts passes to the frame's FTP commands. The raw pointer kept
            // here lets the test go on queueing answers for as long as the frame lives.
            auto p = std::make_unique<ScriptedFtpPrompts>(dialogs, vault);
            prompts = p.get();
            frame.ftpCommands().setVault(vault);
            frame.ftpCommands().setPrompts(std::move(p));
            frame.show();
        }
    };

    static std::function<void(TFTPLogin&)> loginTo(const QString& path, int port = 0, quint8 lineBreak = 0)
    {
        return [=](TFTPLogin& l) {
            l.Server = QStringLiteral("127.0.0.1");
            l.Port = port ? port : server->port();
            l.Username = QStringLiteral("alice");
            l.Password = QStringLiteral("s3cret!");
            // Passive and binary keep the bytes on the server identical to the buffer, so file
            // contents can be compared exactly.
            l.Passive = true;
            l.Ascii = false;
            l.FileName = path;
            l.Linebreak = lineBreak;
        };
    }
    static QString onServer(const QString& name) { return root->filePath(name); }
    // Lists the files in the settings folder whose names hold NvUpload, hidden ones included.
    // Every test expects none to remain after a transfer, whether it succeeded or failed.
    QStringList tempFilesLeft() const
    {
        return QDir(SettingsFolder()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("NvUpload"));
    }

    // These are static inline so the static suite setup can fill them and every test shares the
    // same server and root.
    static inline QTemporaryDir* root = nullptr;
    static inline FtpTestServer* server = nullptr;
};

TEST_F(FtpCommandsTest, OpenEditSaveAndReloadARemoteDocument)
{
    QDir(root->path()).mkpath("dir");
    WriteFileBytes(onServer("dir/a.txt"), "first line\nsecond line\n");
    Frame f(dialogs);
    f.prompts->edits.push_back(loginTo("dir/a.txt"));
    trigger(f.frame, "actOpenFromFTP");
    TEditForm* doc = f.frame.ActiveDocument();
    ASSERT_NE(doc, nullptr) << dialogs.shown.join('|').toStdString();
    const QString name = QStringLiteral("ftp://127.0.0.1:%1/dir/a.txt").arg(server->port());
    EXPECT_TRUE(doc->isRemote());
    EXPECT_EQ(doc->DocumentFileName(), name);
    EXPECT_EQ(doc->caption(), name);
    EXPECT_EQ(tabs(f.frame), QStringList{name});
    // Text() joins lines with CRLF and shows no trailing break. So the LF file "first line\nsecond
    // line\n" reads back as "first line\r\nsecond line".
    EXPECT_EQ(doc->engine().Lines().Text(), "first line\r\nsecond line");
    EXPECT_FALSE(doc->engine().Modified());
    EXPECT_TRUE(tempFilesLeft().isEmpty()) << tempFilesLeft().join(',').toStdString();
    EXPECT_TRUE(f.frame.recentFiles().paths().filter("NvUpload").isEmpty());
    // The last login keeps the file name without the leading slash that the document name gained.
    EXPECT_EQ(f.frame.ftpCommands().lastLogin().FileName, "dir/a.txt");   // as typed

    // Ctrl+S sends it back; the password was not stored, so it is asked for.
    doc->engine().Lines().SetText("changed\n");
    doc->engine().SetModified(true);
    // NoPasswordVault stores nothing, so the save has to ask for the password exactly once, and
    // this queued answer supplies it.
    f.prompts->passwords.push_back("s3cret!");
    trigger(f.frame, "actSave");
    EXPECT_EQ(f.prompts->passwordQuestions, 1);
    // Line-break style 0 sends the buffer's own LF line ends unchanged.
    EXPECT_EQ(ReadFileBytes(onServer("dir/a.txt")), "changed\n") << dialogs.shown.join('|').toStdString();
    EXPECT_FALSE(doc->engine().Modified());
    EXPECT_TRUE(tempFilesLeft().isEmpty());

    // Reload downloads it again.
    WriteFileBytes(onServer("dir/a.txt"), "from the server\n");
    dialogs.answers.push_back(UserDialogs::Ok);
    // The reload also needs the password again, because none is kept between transfers.
    f.prompts->passwords.push_back("s3cret!");
    trigger(f.frame, "actReload");
    EXPECT_EQ(doc->engine().Lines().Text(), "from the server");
    EXPECT_TRUE(tempFilesLeft().isEmpty());

    // No password given: nothing is sent and the document stays modified.
    doc->engine().SetModified(true);
    // The password queue is now empty, so the prompt is cancelled and the upload never starts.
    trigger(f.frame, "actSave");
    EXPECT_TRUE(doc->engine().Modified());
    EXPECT_EQ(ReadFileBytes(onServer("dir/a.txt")), "from the server\n");
}

TEST_F(FtpCommandsTest, RemoteNamesOfEveryShape)
{
    struct Case {
        const char* name;
        const char* extensionOfTemp;
    } cases[] = {{"with space.txt", ".txt"}, {"ünïcödé.c", ".c"}, {"README", ""}, {"a.tar.gz", ".gz"}};
    Frame f(dialogs);
    // Each name is written into the server's root and opened through the dialog as an absolute
    // path. The names cover blanks, non-ASCII letters, no extension and two dots.
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        WriteFileBytes(onServer(name), "content of " + QByteArray(c.name));
        f.prompts->edits.push_back(loginTo("/" + name));
        trigger(f.frame, "actOpenFromFTP");
        TEditForm* doc = f.frame.ActiveDocument();
        ASSERT_NE(doc, nullptr) << c.name;
        EXPECT_TRUE(doc->DocumentFileName().endsWith("/" + name)) << c.name;
        EXPECT_EQ(doc->engine().Lines().Text(), "content of " + QByteArray(c.name)) << c.name;
    }
    EXPECT_TRUE(tempFilesLeft().isEmpty());
    // The same remote file twice gets a caption of its own.
    f.prompts->edits.push_back(loginTo("/README"));
    trigger(f.frame, "actOpenFromFTP");
    EXPECT_TRUE(f.frame.ActiveDocument()->caption().endsWith("/README (1)"));
}

TEST_F(FtpCommandsTest, SaveToFtpConvertsLineBreaksOnlyOnTheWay)
{
    struct Case {
        const char* what;
        quint8 style;
        QByteArray expected;
    } cases[] = {
        {"no conversion", 0, "a\nb\n"},
        {"Windows", 1, "a\r\nb\r\n"},
        {"UNIX", 2, "a\nb\n"},
        {"Mac on an LF buffer changes nothing", 3, "a\nb\n"},
    };
    Frame f(dialogs);
    // The local file has LF line ends, so each style's effect on the upload is visible in the
    // bytes the server stores.
    const QString local = file("local.txt", "a\nb\n");
    TEditForm* doc = f.frame.OpenDocument(local);
    ASSERT_NE(doc, nullptr);
    int n = 0;
    for (const Case& c : cases) {
        // Each case uploads to its own name, /up0.txt to /up3.txt. onServer(remote.mid(1)) drops
        // the slash to find the stored file.
        const QString remote = QStringLiteral("/up%1.txt").arg(n++);
        f.prompts->edits.push_back(loginTo(remote, 0, c.style));
        // The document is marked modified again each round, so a successful save is proved by the
        // flag being cleared.
        doc->engine().SetModified(true);
        trigger(f.frame, "actSaveToFTP");
        // For example, style 1 turns "a\nb\n" into "a\r\nb\r\n" on the server. Style 3 leaves this
        // LF-only buffer as it was.
        EXPECT_EQ(ReadFileBytes(onServer(remote.mid(1))), c.expected) << c.what << dialogs.shown.join('|').toStdString();
        EXPECT_FALSE(doc->engine().Modified()) << c.what;
    }
    // The document became the remote file; the local file is untouched.
    EXPECT_TRUE(doc->isRemote());
    // The conversion only touches the bytes sent. The local file keeps its LF content, and the
    // document now names the remote file.
    EXPECT_EQ(ReadFileBytes(local), "a\nb\n");
    EXPECT_TRUE(tempFilesLeft().isEmpty());
    // The next "Save to FTP" starts from the last login.
    ASSERT_FALSE(f.prompts->shown.isEmpty());
    // The fourth dialog opened prefilled with the third upload's name, /up2.txt. This shows each
    // "Save to FTP" starts from the previous login.
    EXPECT_EQ(f.prompts->shown.last().FileName, "/up2.txt");
}

TEST_F(FtpCommandsTest, SaveToFtpRightAfterStartOffersTheDocumentsName)
{
    Frame f(dialogs);
    // An empty name gives an untitled document. No edit is queued, so the dialog is cancelled
    // after its login is recorded, and nothing is uploaded.
    f.frame.OpenDocument({});
    trigger(f.frame, "actSaveToFTP");   // the dialog is cancelled
    ASSERT_EQ(f.prompts->shown.size(), 1);
    EXPECT_EQ(f.prompts->shown[0].FileName, "/Untitled");
    EXPECT_TRUE(tempFilesLeft().isEmpty());
}

TEST_F(FtpCommandsTest, ADroppedConnectionDuringSaveKeepsTheDocumentModified)
{
    FtpTestServer dropping({"scripted", "drop-stor"});
    Frame f(dialogs);
    TEditForm* doc = f.frame.OpenDocument({});
    // Fills the buffer with 300000 bytes, which are then sent to a server scripted to drop the
    // STOR.
    doc->engine().Lines().SetText(QByteArray(300000, 'x'));
    doc->engine().SetModified(true);
    f.prompts->edits.push_back(loginTo("/old.txt", dropping.port()));
    trigger(f.frame, "actSaveToFTP");
    EXPECT_TRUE(doc->engine().Modified());
    // After the failed upload the document stays local and modified, so the user's edits are not
    // marked as saved.
    EXPECT_FALSE(doc->isRemote());
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_TRUE(dialogs.shown.last().startsWith("error: ")) << dialogs.shown.join('|').toStdString();
    // The scripted server prints a RENAME event when it renames. Seeing none means the partial
    // upload was never moved over /old.txt.
    EXPECT_TRUE(dropping.events().filter("RENAME").isEmpty());
    EXPECT_TRUE(tempFilesLeft().isEmpty());
}

TEST_F(FtpCommandsTest, AFailedDownloadLeavesNoDocumentAndNoFile)
{
    Frame f(dialogs);
    // The file does not exist on the server. The failed download must open no document, must name
    // the file in the error message, and must leave no local copy behind.
    f.prompts->edits.push_back(loginTo("/does-not-exist.txt"));
    trigger(f.frame, "actOpenFromFTP");
    EXPECT_EQ(f.frame.ActiveDocument(), nullptr);
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_TRUE(dialogs.shown.last().contains("does-not-exist.txt"));
    EXPECT_TRUE(tempFilesLeft().isEmpty());
}

TEST_F(FtpCommandsTest, RemoteBackUpsGoToTheSettingsFolderAndSaveAsMakesADocumentLocal)
{
    WriteFileBytes(onServer("b.txt"), "b");
    Frame f(dialogs);
    f.prompts->edits.push_back(loginTo("/b.txt"));
    trigger(f.frame, "actOpenFromFTP");
    TEditForm* doc = f.frame.ActiveDocument();
    ASSERT_NE(doc, nullptr);
    // A remote document's backup goes to the settings folder under "ftp-" plus the remote name and
    // a further suffix. Here that is "ftp-b.txt.".
    const QString backup = f.frame.documentCommands().MakeBackup(*doc);
    EXPECT_TRUE(backup.startsWith(SettingsFolder() + "/ftp-b.txt.")) << backup.toStdString();
    EXPECT_TRUE(ReadFileBytes(backup).startsWith("b"));
    const QString local = files.filePath("local copy.txt");
    // Queues the file name that the Save As dialog answers with. Saving there turns the remote
    // document into a local one.
    dialogs.saveNames.push_back(local);
    trigger(f.frame, "actSaveAs");
    EXPECT_FALSE(doc->isRemote());
    EXPECT_TRUE(ReadFileBytes(local).startsWith("b"));
}

// ---- the connection dialog ---------------------------------------------------------------------

TEST_F(FtpCommandsTest, ConnectionDialogStartsEmptyAndKeepsRealUserNames)
{
    NoPasswordVault none;
    {
        // The settings start empty, so there are no accounts, the port is 21, and OK stays
        // disabled until a file name is typed.
        TFTPDialog d(nullptr, dialogs, none);
        EXPECT_EQ(d.accountBox()->count(), 0);
        EXPECT_EQ(d.portBox()->value(), 21);
        EXPECT_FALSE(d.okButton()->isEnabled());
        EXPECT_TRUE(d.lineBreakLabel()->isHidden());
        d.fileNameBox()->setText("x");
        EXPECT_TRUE(d.okButton()->isEnabled());
        // Save mode shows the line-break chooser at its first entry and renames the title and the
        // OK button.
        d.setSaveMode(true);
        EXPECT_FALSE(d.lineBreakBox()->isHidden());
        EXPECT_EQ(d.lineBreakBox()->currentIndex(), 0);
        EXPECT_EQ(d.windowTitle(), "Save to FTP");
        EXPECT_EQ(d.okButton()->text(), "Save");

        // An account added, then anonymous: the fields show the anonymous login, the
        // account keeps its own.
        d.serverBox()->setText("srv");
        d.userBox()->setText("realuser");
        d.passwordBox()->setText("pw");
        d.savePasswordBox()->setChecked(true);
        // Queues the account name that addAccount asks for through the user dialogs.
        dialogs.textAnswers.push_back("mine");
        d.addAccount();
        // Anonymous mode replaces the user and password fields with the anonymous login. The
        // stored account, checked through the settings file below, keeps "realuser", and clearing
        // the box brings the real values back.
        d.anonymousBox()->setChecked(true);
        EXPECT_EQ(d.userBox()->text(), "Anonymous");
        EXPECT_EQ(d.passwordBox()->text(), "user@server");
        d.saveChanges();
        EXPECT_EQ(ReadSettingString(SettingsFilePath(), "FTP\\Servers", "0_Username", {}), "realuser");
        d.anonymousBox()->setChecked(false);
        EXPECT_EQ(d.userBox()->text(), "realuser");
        EXPECT_EQ(d.passwordBox()->text(), "pw");
    }
    {
        // A second dialog on the same settings reopens with the saved account selected, including
        // its saved password.
        TFTPDialog d(nullptr, dialogs, none);
        EXPECT_EQ(d.accountBox()->currentText(), "mine");
        EXPECT_EQ(d.serverBox()->text(), "srv");
        EXPECT_EQ(d.passwordBox()->text(), "pw");
        d.deleteAccount();
    }
    // The fallback of 9 makes a missing key fail the check. After deleting the only account, Count
    // is 0 and Last is -1.
    EXPECT_EQ(ReadSettingInteger(SettingsFilePath(), "FTP\\Servers", "Count", 9), 0);
    EXPECT_EQ(ReadSettingInteger(SettingsFilePath(), "FTP\\Servers", "Last", 9), -1);
}

// ---- the remote browser ------------------------------------------------------------------------

TEST(FtpBrowserModel, FoldersStayAboveFilesAndTheFirstClickSortsDescending)
{
    FtpBrowserModel m;
    // In each entry the fourth value is the size and the last one marks a folder. "." and ".."
    // never become rows, which leaves four.
    m.setEntries({{"b.txt", "", 0, 30, false}, {"Zdir", "", 0, 0, true}, {"a.txt", "", 0, 200, false},
                  {"adir", "", 0, 0, true}, {".", "", 0, 0, true}, {"..", "", 0, 0, true}});
    auto names = [&] {
        QStringList out;
        for (const FtpBrowserRow& r : m.rows()) out << r.entry.name;
        return out;
    };
    m.sort();
    // Sorting is by name ignoring case, with folders first: "adir" comes before "Zdir", and both
    // come before the files.
    EXPECT_EQ(names(), QStringList({"adir", "Zdir", "a.txt", "b.txt"}));
    // The total is 200 + 30 = 230. The folders count as 0.
    EXPECT_EQ(m.totalSize(), 230);
    // The first click on a header sorts descending. On sizes that gives a.txt (200), b.txt (30),
    // and then the folders.
    m.clickHeader(1);   // sizes, descending: files first
    EXPECT_EQ(names(), QStringList({"a.txt", "b.txt", "Zdir", "adir"}));
    m.clickHeader(0);   // any header flips again: ascending names
    EXPECT_EQ(names(), QStringList({"adir", "Zdir", "a.txt", "b.txt"}));
    // find ignores case and returns the row index in the current order. After the re-sort, a.txt
    // is row 2.
    EXPECT_EQ(m.find("A.TXT"), 2);
    // Row 0 is a folder, and its size cell is empty.
    EXPECT_EQ(m.rows()[0].cells[1], "");
}

TEST_F(FtpCommandsTest, BrowserListsWalksAndPicksARemoteFile)
{
    QDir(root->path()).mkpath("walk/sub");
    WriteFileBytes(onServer("walk/sub/file.txt"), "f");
    TFTPLogin login;
    // Applies the script edit directly to a login, pointing it at the suite server without a file
    // name.
    loginTo("")(login);
    FtpClient client(login, {});
    // The session opened here is the one the browser lists through. The connection state that
    // FtpClient::IsConnected reports is class-wide.
    ASSERT_TRUE(client.DoLogin());
    TFTPBrowseDialog browser(nullptr, dialogs, login, false, "", "Open (127.0.0.1)");
    browser.changeFolder("/walk");
    browser.refreshListing();
    // The listing of /walk contains only the folder "sub".
    EXPECT_EQ(browser.statusPanel(0)->text(), "1 Item(s)");
    browser.fileNameBox()->setText("sub/file.txt");
    // A typed path with a folder part walks into that folder, keeps only the file name in the box,
    // and accepts. The result is the joined remote path.
    browser.openSelected();
    EXPECT_EQ(browser.currentFolder(), "/walk/sub");
    EXPECT_EQ(browser.fileNameBox()->text(), "file.txt");
    EXPECT_EQ(browser.result(), QDialog::Accepted);
    EXPECT_EQ(browser.remotePath(), "/walk/sub/file.txt");
    // Accepting the browser ended the shared session.
    EXPECT_FALSE(FtpClient::IsConnected());   // closing logs out
}

TEST_F(FtpCommandsTest, BrowserShowsAnEmptyListForOnlyDotEntries)
{
    const QString listing = file("listing", "drwxr-xr-x 2 a b 4096 Jan 01 2020 .\r\n"
                                            "drwxr-xr-x 2 a b 4096 Jan 01 2020 ..\r\n");
    // The scripted server answers LIST with this file's lines, which are only "." and "..".
    FtpTestServer dots({"scripted", "listing", listing});
    TFTPLogin login;
    loginTo("", dots.port())(login);
    FtpClient client(login, {});
    ASSERT_TRUE(client.DoLogin());
    TFTPBrowseDialog browser(nullptr, dialogs, login, true, "", "Save (127.0.0.1)");
    browser.changeFolder("/");
    browser.refreshListing();
    EXPECT_EQ(browser.list()->topLevelItemCount(), 0);
    EXPECT_EQ(browser.statusPanel(0)->text(), "0 Item(s)");
    // In save mode an unlisted name closes the browser with that name.
    browser.fileNameBox()->setText("new.txt");
    browser.openSelected();
    EXPECT_EQ(browser.result(), QDialog::Accepted);
    EXPECT_EQ(browser.remotePath(), "/new.txt");
    FtpClient::DoLogout();
}

TEST_F(FtpCommandsTest, ScriptsOpenWithTheirOwnLoginAndSaveThroughTheDialog)
{
    WriteFileBytes(onServer("script.txt"), "remote text\n");
    Frame f(dialogs);
    QTemporaryDir scripts;
    const QString open = scripts.filePath("open.js");
    // The script passes host, user, password, file name and port, followed by two flags. The
    // relative name 'script.txt' is read from the server's root.
    WriteFileBytes(open, QStringLiteral("function Main() { AppNorvel.OpenFileFTP('127.0.0.1', 'alice', 's3cret!', "
                                        "'script.txt', %1, false, true); }").arg(server->port()).toUtf8());
    f.frame.extensionCommands().runScript(open);
    TEditForm* doc = f.frame.ActiveDocument();
    ASSERT_NE(doc, nullptr) << dialogs.shown.join('|').toStdString();
    EXPECT_TRUE(doc->isRemote());
    EXPECT_EQ(doc->engine().Lines().Text(), "remote text");
    EXPECT_TRUE(tempFilesLeft().isEmpty());

    // Saving starts from the script's login and shows the connection dialog.
    doc->engine().Lines().SetText("edited by a script\n");
    const QString save = scripts.filePath("save.js");
    WriteFileBytes(save, QStringLiteral("function Main() { AppNorvel.SaveFileFTP('127.0.0.1', 'alice', 's3cret!', "
                                        "'copy.txt', %1, false, true); }").arg(server->port()).toUtf8());
    TFTPLogin shown;
    // This edit copies the login the dialog was opened with and leaves it unchanged, so the save
    // goes ahead with the script's values.
    f.prompts->edits.push_back([&](TFTPLogin& l) { shown = l; });
    f.frame.extensionCommands().runScript(save);
    EXPECT_EQ(shown.Username, "alice");
    // The script gave 'copy.txt', and the dialog offers it as the absolute path "/copy.txt".
    EXPECT_EQ(shown.FileName, "/copy.txt");
    EXPECT_EQ(ReadFileBytes(onServer("copy.txt")), "edited by a script\n") << dialogs.shown.join('|').toStdString();
}

} // namespace
