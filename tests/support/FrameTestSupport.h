// Test support for the frame and its subsystems' commands: scripted dialogs and a fixture
// that gives each test a fresh settings folder and a folder for its files.
#pragma once

#include "core/SettingsStore.h"
#include "search/dialogs/SearchDialogs.h"
#include "shell/TDocumentTabBar.h"
#include "shell/TFrameForm.h"
#include "shell/UserDialogs.h"

#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

// Answers every prompt from a script and records what was shown.
class ScriptedDialogs : public UserDialogs {
public:
    QStringList shown;
    std::deque<Answer> answers;
    std::deque<QString> saveNames;
    QStringList openNames;
    // The find dialogs: what each was shown, and what the user then leaves in it (no
    // entry left: Cancel).
    std::vector<SearchDialogValues> searchShown;
    std::deque<std::function<void(SearchDialogValues&)>> searchEdits;
    std::deque<ReplaceAction> replaceAnswers;
    std::deque<QString> textAnswers;   // no entry left: Cancel
    std::deque<QString> openNamesOne;  // openFileName; no entry left: Cancel
    std::deque<QString> folders;       // chooseFolder; no entry left: Cancel
    // The program's own dialogs: each script handles one dialog (it may click and fill
    // it) and returns its result; no script left: Rejected.
    std::deque<std::function<int(QDialog&)>> dialogScripts;
    std::deque<std::pair<int, int>> encodingAnswers;   // the Encoding dialog's from and to; none: Cancel
    std::deque<int> choices;   // askChoice: the index of the button pressed; none: the cancel index
    // Progress windows: every percent reported, in order; a window is cancelled once it
    // has been told cancelProgressAt percent or more (-1: never).
    std::vector<int> progressShown;
    int cancelProgressAt = -1;

    void error(QWidget*, const QString& message) override { shown << "error: " + message; }
    void information(QWidget*, const QString& message) override { shown << "info: " + message; }
    Answer askYesNoCancel(QWidget*, const QString& question) override { return next(question); }
    Answer askOkCancel(QWidget*, const QString& question) override { return next(question); }
    int askChoice(QWidget*, const QString& question, const QStringList& buttons, int cancelIndex) override
    {
        shown << "choose: " + question + " [" + buttons.join('|') + ']';
        if (choices.empty()) return cancelIndex;
        const int choice = choices.front();
        choices.pop_front();
        return choice;
    }
    QStringList openFileNames(QWidget*, const QString&, const QString&) override { return openNames; }
    QString saveFileName(QWidget*, const QString& suggestion, const QString&) override
    {
        shown << "save dialog: " + suggestion;
        if (saveNames.empty()) return {};
        QString name = saveNames.front();
        saveNames.pop_front();
        return name;
    }

    QString openFileName(QWidget*, const QString&, const QString&) override { return pop(openNamesOne); }
    QString chooseFolder(QWidget*, const QString& caption, const QString&) override
    {
        shown << "folder: " + caption;
        return pop(folders);
    }
    int exec(QDialog& dialog) override
    {
        if (dialogScripts.empty()) return 0;
        auto script = std::move(dialogScripts.front());
        dialogScripts.pop_front();
        return script(dialog);
    }
    static QString pop(std::deque<QString>& queue)
    {
        if (queue.empty()) return {};
        QString value = queue.front();
        queue.pop_front();
        return value;
    }

    bool askText(QWidget*, const QString& caption, const QString&, QString& value) override
    {
        shown << caption + ": " + value;
        if (textAnswers.empty()) return false;
        value = textAnswers.front();
        textAnswers.pop_front();
        return true;
    }
    bool editSearch(QWidget*, bool, SearchDialogValues& values) override
    {
        searchShown.push_back(values);
        if (searchEdits.empty()) return false;
        searchEdits.front()(values);
        searchEdits.pop_front();
        return true;
    }
    ReplaceAction confirmReplace(QWidget*, const QRect&, int, int, int, const QString& searchText) override
    {
        shown << "confirm: " + searchText;
        if (replaceAnswers.empty()) return ReplaceAction::Cancel;
        const ReplaceAction a = replaceAnswers.front();
        replaceAnswers.pop_front();
        return a;
    }

    std::unique_ptr<ProgressWindow> progress(QWidget*, const QString& label) override
    {
        shown << "progress: " + label;
        struct Window : ProgressWindow {
            ScriptedDialogs& owner;
            explicit Window(ScriptedDialogs& o) : owner(o) {}
            bool report(int percent) override
            {
                owner.progressShown.push_back(percent);
                return owner.cancelProgressAt < 0 || percent < owner.cancelProgressAt;
            }
        };
        return std::make_unique<Window>(*this);
    }

    bool chooseEncodingConversion(QWidget*, int& from, int& to) override
    {
        shown << "encoding dialog";
        if (encodingAnswers.empty()) return false;
        std::tie(from, to) = encodingAnswers.front();
        encodingAnswers.pop_front();
        return true;
    }

private:
    Answer next(const QString& question)
    {
        shown << "ask: " + question;
        if (answers.empty()) return Cancel;
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
};

namespace frame_test_detail {
inline int argc = 1;
inline char arg0[] = "test";
inline char* argv[] = {arg0, nullptr};
} // namespace frame_test_detail

// Each test gets a fresh settings folder (XDG_CONFIG_HOME), a folder for its files and
// dialogs that answer from a script.
class FrameFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance()) new QApplication(frame_test_detail::argc, frame_test_detail::argv);
    }

    ScopedConfigHome home;
    QTemporaryDir files;
    ScriptedDialogs dialogs;

    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = files.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        WriteFileBytes(path, content);
        return path;
    }
    void setting(const char* section, const char* key, const QString& value)
    {
        WriteSettingString(SettingsFilePath(), section, key, value);
    }
    static QStringList tabs(TFrameForm& f)
    {
        QStringList out;
        for (int i = 0; i < f.tabBar()->count(); ++i) out << f.tabBar()->tabText(i);
        return out;
    }
    static bool enabled(TFrameForm& f, const char* name)
    {
        f.updateActions();
        return f.actions()[name]->isEnabled();
    }
    // As a click does: the idle update has enabled the action first.
    static void trigger(TFrameForm& f, const char* name)
    {
        f.updateActions();
        ASSERT_TRUE(f.actions()[name]->isEnabled()) << name;
        f.actions()[name]->trigger();
    }
};
