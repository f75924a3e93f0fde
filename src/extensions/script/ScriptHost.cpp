/*
 * Runs one script file per call. run() checks the extension and reads the file, then builds a
 * fresh engine for that run only. It installs the script objects through ScriptBridge, evaluates
 * the text and then calls Main(), with a ScriptWatchdog started just before evaluation and stopped
 * after it. Failures become one error text built by errorText() with locate(), and an expired
 * watchdog replaces that text with a time-limit message. The FTP hooks are a single process-wide
 * value shared by every ScriptHost.
 */
#include "extensions/script/ScriptHost.h"

#include "core/FileAccess.h"
#include "core/SettingsStore.h"
#include "extensions/script/ScriptBridge.h"
#include "extensions/script/ScriptWatchdog.h"

#include <QFileInfo>
#include <QJSEngine>

namespace {

ScriptFtp& ftpHooks()
{
    // A function-local static is built on first use, so setFtp and ftp share one object whatever
    // the order of static initialisation.
    static ScriptFtp hooks;
    return hooks;
}

// Where an error happened in the script file: the first frame of a stack that lies in
// it. Stack frames are "function@file:line"; the engine's own trace entries are
// "function:line:column:file".
struct Location {
    int line = 0;
    int column = 0;
};

// Tries three sources in turn. The error's stack property gives the line. The engine's trace gives
// the line when the stack did not, and gives a column only when its line agrees with the line
// found. The Error's own fileName and lineNumber are the last resort. Frames naming any other
// source, such as the Main() call's, are skipped.
Location locate(const QJSValue& error, const QStringList& trace, const QString& url)
{
    Location where;
    bool found = false;
    const QStringList frames = error.property(QStringLiteral("stack")).toString().split(u'\n');
    for (const QString& frame : frames) {
        const qsizetype at = frame.indexOf(u'@');
        const qsizetype colon = frame.lastIndexOf(u':');
        if (at < 0 || colon <= at || frame.mid(at + 1, colon - at - 1) != url)
            continue;
        where.line = frame.mid(colon + 1).toInt();
        found = true;
        break;
    }
    for (const QString& entry : trace) {
        const QStringList parts = entry.split(u':');
        if (parts.size() < 4 || parts.mid(3).join(u':') != url)
            continue;
        const int line = parts[1].toInt(), column = parts[2].toInt();
        if (!found) {
            where.line = line;
            found = true;
        }
        // A column is kept only when it belongs to the line already chosen; otherwise it stays 0.
        if (line == where.line && column > 0)
            where.column = column;
        break;
    }
    // This is the last resort, and it applies only to Error objects whose fileName is this script.
    if (!found && error.isError() && error.property(QStringLiteral("fileName")).toString() == url)
        where.line = error.property(QStringLiteral("lineNumber")).toInt();
    return where;
}

QString errorText(const QJSValue& error, const QStringList& trace, const QString& url, const QString& fileName)
{
    QString source, description;
    if (error.isError()) {
        source = QStringLiteral("%1 in %2").arg(error.property(QStringLiteral("name")).toString(), fileName);
        description = error.property(QStringLiteral("message")).toString();
    } else {
        source = QStringLiteral("Uncaught exception in %1").arg(fileName);
    }
    // Without a description the error itself is the text.
    if (description.isEmpty())
        description = error.toString();
    const Location where = locate(error, trace, url);
    return QStringLiteral("%1\r\n%2 (%3, %4)").arg(source, description).arg(where.line).arg(where.column);
}

} // namespace

const ScriptFtp& ScriptHost::ftp()
{
    return ftpHooks();
}

void ScriptHost::setFtp(ScriptFtp ftp)
{
    ftpHooks() = std::move(ftp);
}

// A negative limit_ (the initial -1) means none was set, so the setting is read on each call. A
// negative setting becomes 0, meaning no limit. TimeLimit=5 gives 5000 ms.
std::chrono::milliseconds ScriptHost::timeLimit() const
{
    if (limit_.count() >= 0)
        return limit_;
    const int seconds = ReadSettingInteger(SettingsFilePath(), QStringLiteral("Scripts"), QStringLiteral("TimeLimit"), 60);
    return std::chrono::seconds(qMax(seconds, 0));
}

QString ScriptHost::run(const QString& path)
{
    const QFileInfo info(path);
    const QString fileName = info.fileName();
    // A run requested while running_ is set is refused with a message, before the file is read.
    if (running_)
        return QStringLiteral("A script is already running: \"%1\" was not started.").arg(fileName);
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("vbs"))
        return QStringLiteral("\"%1\" is a VBScript script. Norvel runs scripts written in JavaScript (\".js\" "
                              "files) only; nothing was run.").arg(fileName);
    if (suffix != QLatin1String("js"))
        return QStringLiteral("\"%1\" is not a script Norvel can run: scripts are JavaScript files ending in \".js\".")
            .arg(fileName);
    QByteArray bytes;
    try {
        bytes = ReadRegularFile(info.absoluteFilePath());
    } catch (const EFileError& e) {
        return e.message();
    }
    // A UTF-8 byte-order mark is dropped so it does not become part of the script's first line.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);

    running_ = true;
    // Clears running_ on every way out of run, including an exception thrown further down.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{running_};

    const QString scriptPath = info.absoluteFilePath();
    QString error;
    QJSEngine engine;
    engine.installExtensions(QJSEngine::ConsoleExtension);
    // How the engine names the file in stacks and errors (it turns the path into a URL
    // of its own).
    const QString url = engine.evaluate(QStringLiteral("(new Error).fileName"), scriptPath).toString();
    // Built before the bridge, which receives it, and destroyed after the bridge's block ends.
    ScriptWatchdog watchdog(engine, timeLimit());
    {
        ScriptBridge bridge(engine, frame_, watchdog, batch_);
        bridge.install();
        watchdog.start();
        QStringList trace;
        // A non-empty trace is also taken as an uncaught exception, so a thrown value that is not
        // an Error object is still reported.
        QJSValue result = engine.evaluate(QString::fromUtf8(bytes), scriptPath, 1, &trace);
        if (result.isError() || !trace.isEmpty()) {
            error = errorText(result, trace, url, fileName);
        } else if (!engine.globalObject().property(QStringLiteral("Main")).isCallable()) {
            // Main is looked up only after the whole text has run, so it may be defined anywhere
            // in the file.
            error = QStringLiteral("Script error in %1\r\nThe script has no function Main() (0, 0)").arg(fileName);
        } else {
            // Main() runs under a source name of its own, so locate() skips this call's frames and
            // reports a position inside the script file.
            result = engine.evaluate(QStringLiteral("Main()"), QStringLiteral("norvel:main"), 1, &trace);
            if (result.isError() || !trace.isEmpty())
                error = errorText(result, trace, url, fileName);
        }
        // Joins the watch thread before expired() is read below.
        watchdog.stop();
    }   // the objects the script made go here, before the engine
    // Checked last, so the time-limit message replaces whatever error the interruption produced; a
    // 1500 ms limit reads as 1.5 seconds.
    if (watchdog.expired())
        error = QStringLiteral("The script \"%1\" was stopped: it ran for more than %2 seconds without finishing.")
                    .arg(fileName)
                    .arg(double(watchdog.limit().count()) / 1000.0);
    return error;
}
