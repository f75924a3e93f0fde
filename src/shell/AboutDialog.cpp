/*
 * Builds the About box from top to bottom: a heading, a version line and a comments line from
 * VersionInfoString, one clickable label each for the homepage and the support address read from
 * the Help section of the settings file, and an OK button that accepts the dialog.
 */
#include "shell/AboutDialog.h"

#include "core/SettingsStore.h"
#include "core/SharedHelpers.h"
#include "shell/ShellOpen.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About"));
    const QString ini = SettingsFilePath();
    const QString homepage = ReadSettingString(ini, QStringLiteral("Help"), QStringLiteral("Homepage"),
                                               QStringLiteral("https://norvel.example.org/"));
    const QString mail = ReadSettingString(ini, QStringLiteral("Help"), QStringLiteral("SupportMail"),
                                           QStringLiteral("support@norvel.example.org"));
    auto* layout = new QVBoxLayout(this);
    auto* product = new QLabel(QStringLiteral("<h2>Norvel</h2>"), this);
    layout->addWidget(product);
    layout->addWidget(new QLabel(QStringLiteral("Version %1").arg(VersionInfoString({}, QStringLiteral("FileVersion"))), this));
    layout->addWidget(new QLabel(VersionInfoString({}, QStringLiteral("Comments")), this));
    // The addresses are handed to the desktop when clicked.
    for (const QString& link : {homepage, QStringLiteral("mailto:") + mail}) {
        // Both the href and the visible text are HTML-escaped, so a setting's text can't become
        // markup. The visible text drops every "mailto:", so the support line shows the bare
        // address while its link keeps the scheme.
        auto* label = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(link.toHtmlEscaped(),
                                 QString(link).remove(QStringLiteral("mailto:")).toHtmlEscaped()), this);
        // The label doesn't open external links itself; it only emits linkActivated, so the lambda
        // below decides how a link opens.
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        connect(label, &QLabel::linkActivated, this, [](const QString& target) { ShellOpen(target); });
        layout->addWidget(label);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
