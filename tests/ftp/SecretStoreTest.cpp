// Passwords with the desktop's secret store answering (run in a private D-Bus session).
#include "core/SettingsStore.h"
#include "ftp/FtpAccountList.h"
#include "ftp/TProxySettings.h"
#include "ftp/dialogs/KeychainVault.h"

#include "TestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

TEST(SecretStore, PasswordsGoToTheStoreAndNeverIntoTheSettingsFile)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    ScopedConfigHome home;
    PasswordVault& vault = KeychainVault::instance();
    ASSERT_TRUE(vault.available()) << "no secret store answers in this session";

    FtpAccountList list;
    list.savePassword = true;
    TFTPLogin a;
    a.Alias = "site";
    a.Server = "ftp.example.org";
    a.Username = "alice";
    a.Password = "account secret 1";
    list.accounts = {a};
    list.write(SettingsFilePath(), vault);
    TProxySettings proxy;
    proxy.ProxyHost = "proxy.lan";
    proxy.ProxyUser = "pu";
    proxy.ProxyPass = "proxy secret 2";
    proxy.write(SettingsFilePath(), vault);

    const QByteArray ini = ReadFileBytes(SettingsFilePath());
    EXPECT_FALSE(ini.contains("_Pass=")) << ini.toStdString();
    EXPECT_EQ(ReadSettingString(SettingsFilePath(), "FTP", "ProxyPass", "unset"), "");
    EXPECT_FALSE(ini.contains("secret"));
    EXPECT_EQ(FtpAccountList::read(SettingsFilePath(), vault).accounts[0].Password, "account secret 1");
    EXPECT_EQ(TProxySettings::read(SettingsFilePath(), vault).ProxyPass, "proxy secret 2");

    // Unticking "Save password" takes it out of the store as well.
    list.savePassword = false;
    list.write(SettingsFilePath(), vault);
    EXPECT_FALSE(vault.read(FtpAccountList::vaultKey(a)).has_value());
}

} // namespace
