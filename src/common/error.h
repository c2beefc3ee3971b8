#pragma once

#include <QString>

#include <stdexcept>

namespace quillmere {

// An error that ends a command. Its message is written for the user: it says what
// failed and why, in plain words, and the window shows it as it stands.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

// A cell text that is not a number where a number is needed.
class CellValueError : public Error {
public:
    using Error::Error;
};

// A row or column outside a grid.
class GridRangeError : public Error {
public:
    using Error::Error;
};

// A calculation that overflows, divides by zero or has no defined result.
class ArithmeticError : public Error {
public:
    using Error::Error;
};

// Reading or writing the properties file failed.
class StorageError : public Error {
public:
    using Error::Error;
};

} // namespace quillmere
