#include "documents/RecentFiles.h"

#include "core/SettingsFile.h"
#include "core/SettingsStore.h"
#include "shell/TFrameForm.h"

RecentFiles::RecentFiles(TFrameForm& frame) : frame_(frame), menu_(QStringLiteral("Open Recent"))
{
    menu_.setObjectName(QStringLiteral("Reopen"));
    menu_.menuAction()->setEnabled(false);
}

QAction* RecentFiles::itemFor(const QString& path)
{
    // The caption shows the path; "&" is doubled so that it is not taken for an accelerator.
    auto* item = new QAction(QString(path).replace(u'&', QStringLiteral("&&")), &menu_);
    item->setData(path);
    QObject::connect(item, &QAction::triggered, &menu_, [this, item] { frame_.OpenDocument(item->data().toString()); });
    return item;
}

QStringList RecentFiles::paths() const
{
    QStringList list;
    for (QAction* a : menu_.actions()) list << a->data().toString();
    return list;
}

void RecentFiles::load()
{
    // Every stored entry comes back (also beyond seven), each path once.
    QStringList seen;
    for (const QString& path : SettingsFile(SettingsFilePath()).readList(QStringLiteral("MRU")))
        if (!path.isEmpty() && !seen.contains(path)) {
            seen << path;
            menu_.addAction(itemFor(path));
        }
    // Disabled while empty: a submenu once popped up empty is never shown again by Qt,
    // however many entries come later.
    menu_.menuAction()->setEnabled(!menu_.isEmpty());
}

void RecentFiles::add(const QString& path)
{
    if (path.contains(QLatin1String("NvUpload")))
        return;
    const QList<QAction*> items = menu_.actions();
    for (QAction* a : items)
        if (a->data().toString() == path) {
            menu_.removeAction(a);
            delete a;
            break;
        }
    if (menu_.actions().size() >= RecentFilesMax) {
        QAction* seventh = menu_.actions()[RecentFilesMax - 1];
        menu_.removeAction(seventh);
        delete seventh;
    }
    QAction* first = menu_.actions().isEmpty() ? nullptr : menu_.actions().first();
    menu_.insertAction(first, itemFor(path));
    menu_.menuAction()->setEnabled(true);
}

void RecentFiles::save() const
{
    // The section is written whole: a count kept higher than the menu would bring back
    // stale entries, duplicates of the ones moved to the top, at the next start.
    SettingsFile settings(SettingsFilePath());
    const QStringList list = paths();
    settings.eraseSection(QStringLiteral("MRU"));
    settings.writeInteger(QStringLiteral("MRU"), QStringLiteral("Count"), int(list.size()));
    for (int i = 0; i < list.size(); ++i)
        settings.writeString(QStringLiteral("MRU"), QString::number(i), list[i]);
    settings.save();
}
