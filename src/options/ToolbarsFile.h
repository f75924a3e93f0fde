// The toolbars file "Norvel.Toolbars": what the four customizable toolbars hold, between runs.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One toolbar's items in display order: an action name for a button, an empty text for
// a separator.
struct ToolbarContent {
    QString name;   // the toolbar's component name, "MainToolbar"
    QStringList items;

    bool operator==(const ToolbarContent&) const = default;
};
using ToolbarLayout = QList<ToolbarContent>;

// "MainToolbar", "EditToolbar", "ServiceToolbar", "HTMLBar": the toolbars the file holds,
// in the order their items are numbered. The extensions toolbar and a document's
// full-screen bar are never stored.
const QStringList& CustomizableToolbarNames();

// SettingsFolder() + "/Norvel.Toolbars".
QString ToolbarsFilePath();

// The file as an INI text: section "All" with "Count" and the keys "0" .. "Count-1"
// naming "toolbutton_<n>", then one section per item in item order with "class" ("btn"
// or "sep"), "action" (buttons only) and "parent". Items are numbered across the
// toolbars of layout in its order. LF line breaks, no blank lines.
QByteArray ToolbarsFileText(const ToolbarLayout& layout);

// Writes ToolbarsFileText to path in one atomic step: a failure (read-only folder, full
// disk) throws EFileWriteError and leaves the old file as it was.
void SaveToolbarsFile(const QString& path, const ToolbarLayout& layout);

// What LoadToolbarsFile left out of a damaged or hand-edited file, for a message.
struct ToolbarsFileProblems {
    QStringList skipped;   // one line per item left out, saying why
};

// Reads the file written by SaveToolbarsFile into one entry per customizable toolbar
// (in CustomizableToolbarNames order, empty ones included). Nothing (the toolbars keep
// their default contents) when the file is missing, unreadable, or has no "All"/"Count":
// such a file is not one this program wrote. Otherwise every item is read with the
// file's rules ("class" other than "btn" is a separator) and an item is left out, with
// a line in problems, when its "parent" is no customizable toolbar, its action is not
// one isAction knows, or it repeats an action already on that toolbar (a toolbar shows
// each action once). "Count" is capped at SettingsFile::MaxListCount.
std::optional<ToolbarLayout> LoadToolbarsFile(const QString& path, const std::function<bool(const QString&)>& isAction,
                                              ToolbarsFileProblems* problems = nullptr);
