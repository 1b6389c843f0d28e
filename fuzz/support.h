#pragma once
// What every fuzz target shares: an application object for the Qt parts
// that want one, and a stop that libFuzzer reports as a crash.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace nimbora::fuzz {

// Creates the QCoreApplication once.
void initialise(int *argc, char ***argv);

// A broken promise of the code under test: prints and aborts.
[[noreturn]] void fail(const char *what, const QString &detail = QString());

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace nimbora::fuzz
