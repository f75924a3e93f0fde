/*
 * Puts the desktop secret store behind the PasswordVault calls and runs each store request
 * synchronously with a time-out. state_ caches whether the store answers. The first available()
 * probes it, and a time-out or a store-level error in read, write or remove marks it missing, so
 * later calls return at once.
 */
#include "ftp/dialogs/KeychainVault.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

namespace {

const QString Service = QStringLiteral("Norvel");
constexpr int AnswerTimeoutMs = 3000;

// Runs a job to its end or the time-out; false when it did not answer.
bool runJob(QKeychain::Job& job)
{
    QEventLoop loop;
    bool answered = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        answered = true;
        loop.quit();
    });
    // After 3000 ms the loop quits with answered still false.
    QTimer::singleShot(AnswerTimeoutMs, &loop, &QEventLoop::quit);
    job.start();
    // The job can finish inside start(). The loop is entered only if it has not, since otherwise
    // it would sit until the time-out.
    if (!answered) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return answered;
}

bool noStore(QKeychain::Error error)
{
    // These are errors about the store itself rather than one entry. EntryNotFound is not among
    // them, so an unknown key leaves the store in use.
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented ||
           error == QKeychain::OtherError || error == QKeychain::AccessDenied;
}

} // namespace

PasswordVault& KeychainVault::instance()
{
    // Created on first use and kept for the whole run, so every caller shares the cached state.
    static KeychainVault vault;
    return vault;
}

bool KeychainVault::available()
{
    if (state_ == Unknown) {
        // Without a session bus address no store can answer, so it is marked missing without a
        // probe.
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
            state_ = Missing;
        } else {
            // A read of a key nobody writes: "not found" means the store answers.
            QKeychain::ReadPasswordJob probe(Service);
            // The job lives on the stack, so it must not delete itself when finished.
            probe.setAutoDelete(false);
            probe.setKey(QStringLiteral("norvel-probe"));
            state_ = runJob(probe) && (probe.error() == QKeychain::NoError || probe.error() == QKeychain::EntryNotFound)
                         ? Answers : Missing;
        }
    }
    return state_ == Answers;
}

std::optional<QString> KeychainVault::read(const QString& key)
{
    if (!available()) return std::nullopt;
    QKeychain::ReadPasswordJob job(Service);
    job.setAutoDelete(false);
    job.setKey(key);
    if (!runJob(job)) {
        state_ = Missing;
        return std::nullopt;
    }
    if (job.error() != QKeychain::NoError) {
        if (noStore(job.error())) state_ = Missing;
        return std::nullopt;
    }
    return job.textData();
}

bool KeychainVault::write(const QString& key, const QString& secret)
{
    if (!available()) return false;
    QKeychain::WritePasswordJob job(Service);
    job.setAutoDelete(false);
    job.setKey(key);
    job.setTextData(secret);
    if (!runJob(job)) {
        state_ = Missing;
        return false;
    }
    // A refused write of one entry keeps the store in use; only store-level errors mark it
    // missing.
    if (job.error() != QKeychain::NoError && noStore(job.error())) state_ = Missing;
    return job.error() == QKeychain::NoError;
}

void KeychainVault::remove(const QString& key)
{
    if (!available()) return;
    QKeychain::DeletePasswordJob job(Service);
    job.setAutoDelete(false);
    job.setKey(key);
    if (!runJob(job)) state_ = Missing;
}
