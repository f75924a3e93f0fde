// The desktop's secret store (Secret Service over D-Bus) as a PasswordVault.
#pragma once

#include "ftp/PasswordVault.h"

// A store that does not answer within a short time, or a session without a D-Bus
// session bus, counts as missing for the rest of the run: nobody waits twice.
class KeychainVault : public PasswordVault {
public:
    bool available() override;
    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& secret) override;
    void remove(const QString& key) override;

    // The vault the program uses.
    static PasswordVault& instance();

private:
    enum State { Unknown, Answers, Missing };
    State state_ = Unknown;
};
