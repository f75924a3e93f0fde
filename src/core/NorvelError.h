// Base of the errors the program raises for its default error handler to show.
#pragma once

#include <QString>
#include <exception>

// An error whose message is meant for the user. Subsystems derive their own kinds
// (EEditorStringList, ERegex, ...) so that callers can catch them selectively; the
// application's default handler shows message() and the program keeps running.
class ENorvelError : public std::exception {
public:
    explicit ENorvelError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// A file could not be opened, read or written; the message names the file and the reason.
class EFileError : public ENorvelError {
public:
    using ENorvelError::ENorvelError;
};
