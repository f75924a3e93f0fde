// Where stored passwords go: the desktop's secret store when one answers.
#pragma once

#include <QString>

#include <optional>

// A store of secrets by key. available() is false where no store answers (a bare
// session, CI): callers then keep passwords in the owner-only settings file instead.
// Implementations must not block for long: a store that does not answer in a short
// time counts as missing.
class PasswordVault {
public:
    virtual ~PasswordVault() = default;
    virtual bool available() = 0;
    // The secret, or nothing when the key is unknown or the store does not answer.
    virtual std::optional<QString> read(const QString& key) = 0;
    // False when the store refused it.
    virtual bool write(const QString& key, const QString& secret) = 0;
    virtual void remove(const QString& key) = 0;
};

// No store at all: every password stays in the settings file.
class NoPasswordVault : public PasswordVault {
public:
    bool available() override { return false; }
    std::optional<QString> read(const QString&) override { return std::nullopt; }
    bool write(const QString&, const QString&) override { return false; }
    void remove(const QString&) override {}
};
