#include "net/debugrun.h"

#include "common/errors.h"
#include "net/textlines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>
#include <optional>

namespace nimbora {

namespace {

std::mutex commandLineMutex;
std::optional<QStringList> commandLine;

QStringList currentArguments()
{
    {
        std::lock_guard lock(commandLineMutex);
        if (commandLine)
            return *commandLine;
    }
    // An entry that never set the command line still has its arguments.
    if (QCoreApplication::instance())
        return QCoreApplication::arguments();
    return {};
}

QString shownName(const QString &fileName)
{
    return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
}

void writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw IoError(QStringLiteral("Cannot create file \"%1\". %2").arg(shownName(fileName), file.errorString()));
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        throw IoError(QStringLiteral("Cannot write to file \"%1\". %2").arg(shownName(fileName), reason));
    }
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw IoError(QStringLiteral("Cannot write to file \"%1\". %2").arg(shownName(fileName), file.errorString()));
}

} // namespace

void setCommandLine(const QStringList &arguments)
{
    std::lock_guard lock(commandLineMutex);
    commandLine = arguments;
}

bool IsDebugRun()
{
    const QStringList arguments = currentArguments();
    const QString first = arguments.size() > 1 ? arguments.at(1) : QString();
    return first.toLower() == QLatin1String("--debug");
}

void writeTextDump(const QString &fileName, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += encodeAnsi(line);
        bytes += "\r\n";
    }
    writeFile(fileName, bytes);
}

void writeRawDump(const QString &fileName, const QByteArray &bytes)
{
    writeFile(fileName, bytes);
}

} // namespace nimbora
