#pragma once
// The least a Qt Widgets program of the widget's kind shows: one frameless
// 160 x 120 window with a label and a notification-area icon. The bare
// baseline shows only this; the window-tick baseline also refreshes a time
// in it once a minute.
#include <QLabel>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

namespace bench {

struct BareWindow {
    explicit BareWindow(const QString &title)
    {
        window.setObjectName(QStringLiteral("BareWindow"));
        window.setWindowTitle(title);
        window.setFixedSize(160, 120);
        label.setGeometry(3, 26, 136, 41);
        // A drawn icon: no image file, so no image plugin either.
        QPixmap picture(16, 16);
        picture.fill(QColor(128, 102, 60));
        tray.setIcon(QIcon(picture));
        tray.setToolTip(title);
    }

    void show()
    {
        tray.show();
        window.show();
    }

    QWidget window{nullptr, Qt::Window | Qt::FramelessWindowHint};
    QLabel label{QStringLiteral("12 °C"), &window};
    QSystemTrayIcon tray;
};

} // namespace bench
