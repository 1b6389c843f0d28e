/*
 * Shared helpers for fuzz targets: a Qt application object made once, a stop that prints a failed
 * check and aborts, scratch folders for each input under one temporary directory kept for the
 * process's life, and a reader that returns a file's bytes.
 */
#include "fuzz/support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace nimbora::fuzz {

void initialise(int *argc, char ***argv)
{
    // The pointer is static, so the application is built on the first call only and never deleted.
    static QCoreApplication *app = new QCoreApplication(*argc, *argv);
    (void)app;
}

void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "fuzz check failed: %s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

ScratchFolder::ScratchFolder()
{
    static QTemporaryDir base;
    static quint64 counter = 0;
    // The counter makes names 1, 2, 3 and so on, so no folder name repeats within one run.
    m_path = base.filePath(QString::number(++counter));
    if (!QDir().mkpath(m_path))
        fail("cannot make a scratch folder", m_path);
}

ScratchFolder::~ScratchFolder() { QDir(m_path).removeRecursively(); }

QString ScratchFolder::filePath(const QString &name) const { return m_path + QLatin1Char('/') + name; }

QString ScratchFolder::write(const QString &name, const QByteArray &bytes) const
{
    const QString path = filePath(name);
    QFile file(path);
    // A short write fails the same way as a file that cannot be opened.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail("cannot write a scratch file", path);
    return path;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace nimbora::fuzz
