#include "fuzz/support.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace nimbora::fuzz {

void initialise(int *argc, char ***argv)
{
    static QCoreApplication *app = new QCoreApplication(*argc, *argv);
    (void)app;
}

void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "fuzz check failed: %s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

} // namespace nimbora::fuzz
