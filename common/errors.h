#pragma once
// The error kinds that a refresh step may raise. Every entry point catches
// them at its boundary and shows the message in the error report box.
#include <QString>
#include <stdexcept>

namespace nimbora {

class Error : public std::runtime_error {
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A text that does not convert to a number.
class ConvertError : public Error {
public:
    using Error::Error;
};

// A line list read past its end ("List index out of bounds (%d)").
class ListIndexError : public Error {
public:
    explicit ListIndexError(int index)
        : Error(QStringLiteral("List index out of bounds (%1)").arg(index))
    {
    }
};

// A file that cannot be created or written.
class IoError : public Error {
public:
    using Error::Error;
};

// A stored setting that cannot be read, converted or written.
class SettingsError : public Error {
public:
    using Error::Error;
};

} // namespace nimbora
