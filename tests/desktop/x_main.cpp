// Tests on a real X display (run through scripts/with-x.sh). Every window
// of this process carries the widget's window class, as in the program.
#include "desktop/fonts.h"
#include "desktop/windowing.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    nimbora::setWindowClassForNewWindows(QStringLiteral("TForm1"));
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    nimbora::loadWidgetFonts();
    return RUN_ALL_TESTS();
}
