// Tests on a real X display (run through scripts/with-x.sh). Every window
// of this process carries the widget's window class, as in the program.
#include "desktop/fonts.h"
#include "desktop/windowing.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

int main(int argc, char **argv)
{
    // Some tests look at windows from a second thread, over connections of
    // their own, as another program would.
    XInitThreads();
    ::testing::InitGoogleTest(&argc, argv);
    nimbora::setWindowClassForNewWindows(QStringLiteral("TForm1"));
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    nimbora::loadWidgetFonts();
    return RUN_ALL_TESTS();
}
