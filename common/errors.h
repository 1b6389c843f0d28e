#pragma once
// The errors a stored setting or a strict conversion may raise. Every entry
// point catches them at its boundary and shows the message in the error
// report box; the refresh sequences pass their failures as values instead.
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

// A stored setting that cannot be read, converted or written.
class SettingsError : public Error {
public:
    using Error::Error;
};

} // namespace nimbora
