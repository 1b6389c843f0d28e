#pragma once
// The diagnostic switch and the dump files it turns on.
#include <QByteArray>
#include <QStringList>

#include <optional>

namespace nimbora {

// The process's arguments, program name first (as argv). Set once by the
// entry; tests set their own.
void setCommandLine(const QStringList &arguments);

// True when the first argument, lower-cased, is exactly "--debug".
bool IsDebugRun();

// A dump file that could not be written: whether it could not be created
// or not written to, its absolute name, and the system's reason.
struct DumpFailure {
    enum class Stage { Create, Write };
    Stage stage = Stage::Create;
    QString file;
    QString reason;
    bool operator==(const DumpFailure &) const = default;
};

// Writes the lines in windows-1250, each ended by CR LF, creating or
// replacing the file; what failed, if it could not.
[[nodiscard]] std::optional<DumpFailure> writeTextDump(const QString &fileName, const QStringList &lines);

// Writes the bytes exactly; what failed, if it could not.
[[nodiscard]] std::optional<DumpFailure> writeRawDump(const QString &fileName, const QByteArray &bytes);

} // namespace nimbora
