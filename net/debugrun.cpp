#include "net/debugrun.h"

#include "common/errors.h"
#include "net/textlines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <unistd.h>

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

QString shownName(const QString &fileName) { return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()); }

// A dump name planted as a symbolic link in the working directory would
// make the widget overwrite (or create) whatever file the link names, so the
// final name is opened without following a link, and one is refused like a
// file that cannot be created.
int openWithoutFollowing(const QString &fileName)
{
    const QByteArray native = QFile::encodeName(fileName);
    int fd;
    do {
        fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

void writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file;
    const int fd = openWithoutFollowing(fileName);
    if (fd < 0)
        throw IoError(QStringLiteral("Cannot create file \"%1\". %2").arg(shownName(fileName), qt_error_string(errno)));
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        const QString reason = file.errorString();
        ::close(fd);
        throw IoError(QStringLiteral("Cannot create file \"%1\". %2").arg(shownName(fileName), reason));
    }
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

void writeRawDump(const QString &fileName, const QByteArray &bytes) { writeFile(fileName, bytes); }

} // namespace nimbora
