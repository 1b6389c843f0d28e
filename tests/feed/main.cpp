#include <QCoreApplication>
#include <gtest/gtest.h>

// The refresh timer needs an application object for its QTimer.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
