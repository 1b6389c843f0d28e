#include "net/debugrun.h"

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

std::optional<DumpFailure> writeFile(const QString &fileName, const QByteArray &bytes)
{
    using Stage = DumpFailure::Stage;
    QFile file;
    const int fd = openWithoutFollowing(fileName);
    if (fd < 0)
        return DumpFailure{Stage::Create, shownName(fileName), qt_error_string(errno)};
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        const QString reason = file.errorString();
        ::close(fd);
        return DumpFailure{Stage::Create, shownName(fileName), reason};
    }
    if (file.write(bytes) != bytes.size() || !file.flush())
        return DumpFailure{Stage::Write, shownName(fileName), file.errorString()};
    file.close();
    if (file.error() != QFileDevice::NoError)
        return DumpFailure{Stage::Write, shownName(fileName), file.errorString()};
    return std::nullopt;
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

std::optional<DumpFailure> writeTextDump(const QString &fileName, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += encodeAnsi(line);
        bytes += "\r\n";
    }
    return writeFile(fileName, bytes);
}

std::optional<DumpFailure> writeRawDump(const QString &fileName, const QByteArray &bytes)
{
    return writeFile(fileName, bytes);
}

} // namespace nimbora
