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

// A folder of its own for one input, removed when this goes: QSettings
// answers from memory for a file of a name it has read before, so every
// input gets names never used before.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;
    QString filePath(const QString &name) const;
    // Writes the bytes to a file of that name and returns its path.
    QString write(const QString &name, const QByteArray &bytes) const;

private:
    QString m_path;
};

// A file's bytes; empty when it cannot be read.
QByteArray readBytes(const QString &path);

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace nimbora::fuzz
