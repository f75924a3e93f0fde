// Support for the extension tests: dialogs that also answer message boxes and the command-line box, and scripts on disk.
#pragma once

#include "extensions/ExtensionCommands.h"
#include "extensions/script/ScriptHost.h"

#include "FrameTestSupport.h"

#include <QThread>

class ExtensionDialogs : public ScriptedDialogs {
public:
    std::deque<int> messageAnswers;          // no entry left: OK (1)
    std::deque<QString> commandLines;        // no entry left: Cancel
    QStringList historyShown;
    int textDelayMs = 0;                     // how long the user takes to answer a prompt

    int messageBox(QWidget*, const QString& caption, const QString& text, int flags) override
    {
        shown << QStringLiteral("message %1 [%2]: %3").arg(caption).arg(flags).arg(text);
        if (messageAnswers.empty()) return 1;
        const int a = messageAnswers.front();
        messageAnswers.pop_front();
        return a;
    }
    bool askCommandLine(QWidget*, const QStringList& history, QString& command) override
    {
        historyShown = history;
        if (commandLines.empty()) return false;
        command = commandLines.front();
        commandLines.pop_front();
        return true;
    }
    bool askText(QWidget* parent, const QString& caption, const QString& label, QString& value) override
    {
        if (textDelayMs) QThread::msleep(textDelayMs);
        return ScriptedDialogs::askText(parent, caption, label, value);
    }
    // The texts scripts reported with report(...).
    QStringList reports() const
    {
        QStringList out;
        for (const QString& s : shown)
            if (s.startsWith("message report [0]: ")) out << s.mid(int(strlen("message report [0]: ")));
        return out;
    }
};

class ExtensionFixture : public FrameFixture {
protected:
    ExtensionDialogs dialogs;

    void SetUp() override { setting("General", "NewOnStart", "0"); }

    // A script file; report(v) shows v in a message the test reads back.
    QString script(const QString& name, const QString& body)
    {
        return file(name, ("function report(v) { AppNorvel.AppMessage(\"report\", String(v), 0); }\n" + body).toUtf8());
    }
    // Runs a script's Main(); the error text, empty on success.
    static QString run(TFrameForm& frame, const QString& path) { return frame.extensionCommands().scripts().run(path); }
};
