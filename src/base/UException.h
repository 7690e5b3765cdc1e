#pragma once

#include <QString>
#include <exception>
#include <string>

// The one error type of the system: a failure carries one message text, built by
// concatenation, that handlers log or show as it stands.
class Exception : public std::exception {
public:
    explicit Exception(QString message) : FMessage(std::move(message)) {}
    ~Exception() override = default;

    const QString& Message() const { return FMessage; }
    const char* what() const noexcept override;

private:
    QString FMessage;
    mutable std::string FUtf8;
};

// A source that cannot be read on: a read failed, or the file changed while it was read.
// It is no fault of one row but the end of the item: the row loop stops there instead of
// rejecting a row and trying again.
class ESourceReadError : public Exception {
public:
    using Exception::Exception;
};

// Message of any exception caught as std::exception.
QString ExceptionMessage(const std::exception& e);
// The last non-empty line of its message, trimmed: the words of whoever raised it first,
// after the lines a caller put before them (a statement, a step).
QString ExceptionReason(const std::exception& e);
