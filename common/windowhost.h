#pragma once
// What the start sequence and the settings sequences ask of the widget's
// window beyond its display elements: where it stands, the desktop it
// stands on, the tray icon and the about screen.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace nimbora {

class WindowHost {
public:
    virtual ~WindowHost() = default;

    virtual QPoint position() const = 0;
    virtual QSize size() const = 0;
    // Every placement passes through the edge snapping.
    virtual void placeAt(QPoint topLeft) = 0;
    // Width of the whole virtual desktop.
    virtual int desktopWidth() const = 0;
    // The monitors' rectangles on the virtual desktop, and the work area
    // of the primary one.
    virtual QList<QRect> monitors() const = 0;
    virtual QRect primaryWorkArea() const = 0;

    // Gives the notification-area icon the window's icon and shows it.
    virtual void showTrayIcon() = 0;
    // Writes the start count into the about screen.
    virtual void showStartCount(int count) = 0;
};

} // namespace nimbora
