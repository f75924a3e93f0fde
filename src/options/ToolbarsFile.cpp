/*
 * Turns a toolbar layout into the INI text of the toolbars file and back. The text is built by
 * hand so the keys come out in a fixed order. Loading goes through SettingsFile, rebuilds the four
 * customizable toolbars by name and records a line for each item it drops.
 */
#include "options/ToolbarsFile.h"

#include "core/AtomicFile.h"
#include "core/SettingsFile.h"
#include "core/SettingsStore.h"

namespace {

const QString All = QStringLiteral("All");
const QString Count = QStringLiteral("Count");

} // namespace

const QStringList& CustomizableToolbarNames()
{
    static const QStringList names = {QStringLiteral("MainToolbar"), QStringLiteral("EditToolbar"),
                                      QStringLiteral("ServiceToolbar"), QStringLiteral("HTMLBar")};
    return names;
}

QString ToolbarsFilePath()
{
    return SettingsFolder() + QStringLiteral("/Norvel.Toolbars");
}

QByteArray ToolbarsFileText(const ToolbarLayout& layout)
{
    // The total is counted first because "Count" must come before the numbered keys in the "All"
    // section, which is built alongside the item sections.
    qsizetype count = 0;
    for (const ToolbarContent& bar : layout) count += bar.items.size();
    QByteArray head = "[All]\nCount=" + QByteArray::number(count) + '\n';
    QByteArray body;
    // n runs across all toolbars. For MainToolbar {"actNew", ""} and EditToolbar {"actCut"}, Count
    // is 3, toolbutton_1 is a "sep" under MainToolbar and toolbutton_2 is actCut under
    // EditToolbar.
    int n = 0;
    for (const ToolbarContent& bar : layout) {
        for (const QString& action : bar.items) {
            const QByteArray section = "toolbutton_" + QByteArray::number(n);
            head += QByteArray::number(n) + '=' + section + '\n';
            body += '[' + section + "]\n";
            if (action.isEmpty()) {
                body += "class=sep\n";
            } else {
                body += "class=btn\n";
                body += "action=" + action.toUtf8() + '\n';
            }
            body += "parent=" + bar.name.toUtf8() + '\n';
            ++n;
        }
    }
    return head + body;
}

void SaveToolbarsFile(const QString& path, const ToolbarLayout& layout)
{
    WriteFileAtomically(path, ToolbarsFileText(layout), QStringLiteral("Unable to write to %1: %2"));
}

std::optional<ToolbarLayout> LoadToolbarsFile(const QString& path, const std::function<bool(const QString&)>& isAction,
                                              ToolbarsFileProblems* problems)
{
    const SettingsFile file(path);
    // Without "All"/"Count" the caller keeps its default toolbars rather than emptying them.
    if (!file.hasKey(All, Count))
        return std::nullopt;
    ToolbarLayout layout;
    // All four toolbars are present, even when the file lists nothing for one, and in
    // CustomizableToolbarNames order, so the index that indexOf(parent) returns addresses layout
    // directly.
    for (const QString& name : CustomizableToolbarNames())
        layout.append({name, {}});
    auto skip = [&](const QString& why) {
        if (problems) problems->skipped << why;
    };
    const int count = qBound(0, file.readInteger(All, Count, 0), SettingsFile::MaxListCount);
    for (int n = 0; n < count; ++n) {
        const QString section = file.readString(All, QString::number(n), QString());
        // A missing "class" counts as a button; any text other than exactly "btn" makes a
        // separator.
        const bool button = file.readString(section, QStringLiteral("class"), QStringLiteral("btn")) == u"btn";
        const QString parent = file.readString(section, QStringLiteral("parent"), QString());
        const qsizetype bar = CustomizableToolbarNames().indexOf(parent);
        // Only a number with no key at all counts as missing; a key that is present but empty goes
        // on to the parent test.
        if (section.isEmpty() && !file.hasKey(All, QString::number(n))) {
            skip(QStringLiteral("item %1: missing").arg(n));
            continue;
        }
        if (bar < 0) {
            skip(QStringLiteral("item %1: no toolbar \"%2\"").arg(n).arg(parent));
            continue;
        }
        // Separators skip the action and repeat checks, so a toolbar may hold several of them.
        if (!button) {
            layout[bar].items << QString();
            continue;
        }
        const QString action = file.readString(section, QStringLiteral("action"), QString());
        if (action.isEmpty() || !isAction(action)) {
            skip(QStringLiteral("item %1: no command \"%2\"").arg(n).arg(action));
            continue;
        }
        // Repeats are checked per toolbar only, so one action may sit on two different toolbars.
        if (layout[bar].items.contains(action)) {
            skip(QStringLiteral("item %1: \"%2\" is already on %3").arg(n).arg(action, parent));
            continue;
        }
        layout[bar].items << action;
    }
    return layout;
}
