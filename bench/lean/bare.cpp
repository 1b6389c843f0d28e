// The baseline of the start-up and idle benchmark (scripts/bench-lean.sh):
// the least a Qt Widgets program of the widget's kind does, one frameless
// 160 x 120 window with a label and a notification-area icon.
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setObjectName(QStringLiteral("BareWindow"));
    window.setWindowTitle(QStringLiteral("Bare Qt"));
    window.setFixedSize(160, 120);
    QLabel label(QStringLiteral("12 °C"), &window);
    label.setGeometry(3, 26, 136, 41);

    // A drawn icon: no image file, so no image plugin either.
    QPixmap picture(16, 16);
    picture.fill(QColor(128, 102, 60));
    QSystemTrayIcon tray{QIcon(picture)};
    tray.setToolTip(window.windowTitle());
    tray.show();

    window.show();
    return app.exec();
}
