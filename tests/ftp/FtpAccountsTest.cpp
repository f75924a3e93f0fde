// The stored accounts and proxy values: what reaches the settings file and what never does.
#include "core/SettingsFile.h"
#include "core/SettingsStore.h"
#include "encoding/XorHex.h"
#include "ftp/FtpAccountList.h"
#include "ftp/PasswordVault.h"
#include "ftp/TProxySettings.h"

#include "TestSupport.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

// A secret store in memory; "answers" switches it off like a session without one.
class MemoryVault : public PasswordVault {
public:
    // Secrets by key; tests read this map directly to see what reached the store.
    QMap<QString, QString> secrets;
    // When false, available() reports no store, read finds nothing and write fails, while remove
    // still erases.
    bool answers = true;
    bool available() override { return answers; }
    std::optional<QString> read(const QString& key) override
    {
        if (!answers || !secrets.contains(key)) return std::nullopt;
        return secrets[key];
    }
    bool write(const QString& key, const QString& secret) override
    {
        if (!answers) return false;
        secrets[key] = secret;
        return true;
    }
    void remove(const QString& key) override { secrets.remove(key); }
};

// Builds an account whose server comes from the alias, so "a" gives a.example.org; the other
// fields keep TFTPLogin defaults.
TFTPLogin account(const QString& alias, const QString& user, const QString& pass)
{
    TFTPLogin a;
    a.Alias = alias;
    a.Server = alias + QStringLiteral(".example.org");
    a.Username = user;
    a.Password = pass;
    return a;
}

// Each test gets its own config home; members are initialised in order, so home exists before
// SettingsFilePath is called for ini.
class FtpAccounts : public ::testing::Test {
protected:
    ScopedConfigHome home;
    QString ini = SettingsFilePath();
    // Raw file bytes, used to check that a secret does not appear anywhere in the file.
    QByteArray file() { return ReadFileBytes(ini); }
};

TEST_F(FtpAccounts, DeletingAnAccountInTheMiddleLeavesNoStaleKeys)
{
    NoPasswordVault none;
    FtpAccountList list;
    list.savePassword = true;
    list.accounts = {account("a", "ann", "pa"), account("b", "bob", "pb"), account("c", "", "")};
    // Last points at the third account before the deletion.
    list.last = 2;
    list.write(ini, none);
    // Removing the middle account moves "c" from index 2 to 1, so the second write must drop the
    // index 2 keys and b's values.
    list.accounts.removeAt(1);
    list.last = -1;
    list.write(ini, none);

    const FtpAccountList back = FtpAccountList::read(ini, none);
    ASSERT_EQ(back.accounts.size(), 2);
    EXPECT_EQ(back.accounts[0], list.accounts[0]);
    // Account "c" moved to index 1 and must not inherit "b"'s user or password.
    EXPECT_EQ(back.accounts[1].Alias, "c");
    EXPECT_EQ(back.accounts[1].Username, "");
    EXPECT_EQ(back.accounts[1].Password, "");
    EXPECT_EQ(back.last, -1);
    // No 2_Server key remains once only two accounts are written.
    EXPECT_FALSE(SettingExists(ini, "FTP\\Servers", "2_Server"));

    list.accounts.clear();
    list.write(ini, none);
    // Defaults of 9 show that Count and Last really exist, as 0 and -1, after writing an empty
    // list.
    EXPECT_EQ(ReadSettingInteger(ini, "FTP\\Servers", "Count", 9), 0);
    EXPECT_EQ(ReadSettingInteger(ini, "FTP\\Servers", "Last", 9), -1);
}

TEST_F(FtpAccounts, PasswordsAreScrambledWithTheKeyAndDroppedWhenNotSaved)
{
    NoPasswordVault none;
    FtpAccountList list;
    list.savePassword = true;
    list.accounts = {account("a", "ann", "Pässword")};
    list.write(ini, none);
    // With NoPasswordVault the password goes into the file, but not as plain text.
    EXPECT_FALSE(file().contains("Pässword"));
    // 0_Pass holds XorHexEncode of the UTF-8 password with the accounts' key string, so a
    // non-ASCII password round-trips.
    EXPECT_EQ(ReadSettingString(ini, "FTP\\Servers", "0_Pass", {}).toLatin1(),
              XorHexEncode("Wuf", QStringLiteral("Pässword").toUtf8()));
    EXPECT_EQ(FtpAccountList::read(ini, none).accounts[0].Password, "Pässword");

    // Unticking "Save password" forgets it; the user name stays.
    list.savePassword = false;
    list.write(ini, none);
    // With savePassword false the 0_Pass key is removed.
    EXPECT_FALSE(SettingExists(ini, "FTP\\Servers", "0_Pass"));
    const FtpAccountList back = FtpAccountList::read(ini, none);
    EXPECT_EQ(back.accounts[0].Password, "");
    EXPECT_EQ(back.accounts[0].Username, "ann");
    EXPECT_FALSE(back.savePassword);
}

TEST_F(FtpAccounts, HandWrittenAccountsReadWithTheirDefaults)
{
    // Account 0 has only a server and account 1 sets every field; 5_Server lies beyond Count=2 and
    // is not read.
    WriteFileBytes(ini, "[FTP\\Servers]\nCount=2\nLast=1\n0_Server=only.server\n1_Server=s\n1_Alias=Mine\n"
                        "1_Pass=\n1_Port=2121\n1_ASCII=0\n1_Passive=1\n1_Linebreak=2\n5_Server=beyond\n");
    NoPasswordVault none;
    const FtpAccountList list = FtpAccountList::read(ini, none);
    ASSERT_EQ(list.accounts.size(), 2);
    // Defaults for account 0: the alias falls back to the server, port 21, ASCII on and passive
    // off.
    EXPECT_EQ(list.accounts[0].Alias, "only.server");
    EXPECT_EQ(list.accounts[0].Port, 21);
    EXPECT_TRUE(list.accounts[0].Ascii);
    EXPECT_FALSE(list.accounts[0].Passive);
    EXPECT_EQ(list.accounts[1].Alias, "Mine");
    EXPECT_EQ(list.accounts[1].Password, "");
    EXPECT_EQ(list.accounts[1].Port, 2121);
    EXPECT_FALSE(list.accounts[1].Ascii);
    EXPECT_TRUE(list.accounts[1].Passive);
    EXPECT_EQ(list.accounts[1].Linebreak, 2);
    EXPECT_EQ(list.last, 1);
    // With no anonymous password stored, the default "user@server" is returned.
    EXPECT_EQ(FtpAccountList::anonymousPassword(ini), "user@server");
}

TEST_F(FtpAccounts, WithASecretStoreNoPasswordReachesTheFile)
{
    MemoryVault vault;
    // A password stored earlier in the file is still read, then moves to the store.
    WriteFileBytes(ini, "[FTP]\nSavePass=1\n[FTP\\Servers]\nCount=1\n0_Server=old.example.org\n0_Username=u\n0_Pass=" +
                            XorHexEncode("Wuf", "legacy") + "\n");
    // A password scrambled into the file earlier is still read even when a store answers.
    FtpAccountList list = FtpAccountList::read(ini, vault);
    ASSERT_EQ(list.accounts.size(), 1);
    EXPECT_EQ(list.accounts[0].Password, "legacy");
    list.accounts.append(account("b", "bob", "bobs secret"));
    list.write(ini, vault);
    // After a write with an answering store, no _Pass key is left for either account and both
    // passwords sit in the store.
    EXPECT_FALSE(file().contains("_Pass=")) << file().toStdString();
    EXPECT_EQ(vault.secrets.size(), 2);
    EXPECT_EQ(FtpAccountList::read(ini, vault).accounts[1].Password, "bobs secret");

    // Deleting an account or unticking "Save password" removes it from the store too.
    list.accounts.removeFirst();
    list.write(ini, vault);
    // After removing the first account, only the vault key of the remaining account is left.
    EXPECT_EQ(vault.secrets.keys(), QStringList{FtpAccountList::vaultKey(list.accounts[0])});
    list.savePassword = false;
    list.write(ini, vault);
    EXPECT_TRUE(vault.secrets.isEmpty());

    // A store that stops answering: the file takes the password, scrambled.
    list.savePassword = true;
    // A store that stops answering makes write fall back to the scrambled key in the file.
    vault.answers = false;
    list.write(ini, vault);
    EXPECT_TRUE(file().contains("0_Pass="));
    EXPECT_FALSE(file().contains("bobs secret"));
}

TEST_F(FtpAccounts, ProxySettingsRoundTripWithTheScrambledPassword)
{
    NoPasswordVault none;
    // From a file without proxy values, the type is 0 and the port 21.
    TProxySettings fresh = TProxySettings::read(ini, none);
    EXPECT_EQ(fresh.ProxyType, 0);
    EXPECT_EQ(fresh.ProxyPort, 21);
    TProxySettings p;
    p.ProxyType = 6;
    p.ProxyHost = "proxy.lan";
    p.ProxyUser = "pu";
    p.ProxyPass = "proxy-pass";
    // The port is given as text and read back as the number 3128.
    p.PortText = "3128";
    p.write(ini, none);
    // The proxy password is scrambled with a different key string than the account passwords.
    EXPECT_EQ(ReadSettingString(ini, "FTP", "ProxyPass", {}).toLatin1(), XorHexEncode("Murlo", "proxy-pass"));
    const TProxySettings back = TProxySettings::read(ini, none);
    EXPECT_EQ(back.ProxyType, 6);
    EXPECT_EQ(back.ProxyPort, 3128);
    EXPECT_EQ(back.ProxyPass, "proxy-pass");

    MemoryVault vault;
    p.write(ini, vault);
    // With a store, the scrambled proxy password leaves the file, yet reading with the same store
    // still returns it.
    EXPECT_FALSE(file().contains(XorHexEncode("Murlo", "proxy-pass")));
    EXPECT_EQ(TProxySettings::read(ini, vault).ProxyPass, "proxy-pass");
    // Seven proxy type names, so type 6 set above is the last valid index.
    EXPECT_EQ(ProxyTypeNames().size(), 7);
}

} // namespace
