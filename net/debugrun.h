#pragma once
// The diagnostic switch and the dump files it turns on.
#include <QByteArray>
#include <QStringList>

namespace nimbora {

// The process's arguments, program name first (as argv). Set once by the
// entry; tests set their own.
void setCommandLine(const QStringList &arguments);

// True when the first argument, lower-cased, is exactly "--debug".
bool IsDebugRun();

// Writes the lines in windows-1250, each ended by CR LF, creating or
// replacing the file. Throws IoError when it cannot.
void writeTextDump(const QString &fileName, const QStringList &lines);

// Writes the bytes exactly. Throws IoError when it cannot.
void writeRawDump(const QString &fileName, const QByteArray &bytes);

} // namespace nimbora
