// Every test, also the one of the user's own store, runs against a private
// configuration home, never the real one of whoever runs the tests. It is
// set before anything asks QSettings for its paths, which it reads once.
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir configHome;
    if (!configHome.isValid())
        return 2;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    return RUN_ALL_TESTS();
}
