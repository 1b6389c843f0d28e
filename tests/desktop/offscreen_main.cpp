// Widget tests run on Qt's offscreen platform unless told otherwise.
#include "desktop/fonts.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    nimbora::loadWidgetFonts();
    return RUN_ALL_TESTS();
}
