#pragma once
// What the widget's window asks of the window system, as one interface: the
// program uses the X11 layer; offscreen tests record what was asked.
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace nimbora {

class Platform {
public:
    virtual ~Platform() = default;

    // Work area (desktop less panels) of the monitor that holds the point.
    virtual QRect workAreaAt(QPoint point) const = 0;
    virtual int virtualDesktopWidth() const = 0;
    virtual int primaryWorkAreaHeight() const = 0;
    // The monitors' rectangles on the virtual desktop.
    virtual QList<QRect> monitorGeometries() const = 0;
    virtual QRect primaryWorkArea() const = 0;
    // Where the window system has the window, which a window manager may
    // have put elsewhere than the program asked.
    virtual QPoint reportedPosition(const QWidget *window) const = 0;

    // Whole-window opacity 0 ... 255.
    virtual void setWindowAlpha(QWidget *window, int alpha) = 0;
    virtual int windowAlpha(const QWidget *window) const = 0;
    // Cuts the window to the pixels of the picture that are not fully
    // transparent.
    virtual void applyShapeFromAlpha(QWidget *window, const QImage &picture) = 0;
    // No taskbar or pager entry.
    virtual void setSkipTaskbar(QWidget *window) = 0;
    // Shown on every workspace.
    virtual void setOnAllWorkspaces(QWidget *window) = 0;
    // Gives one window an X window class of its own.
    virtual void setWindowClass(QWidget *window, const QString &className) = 0;
    virtual void activateWithFocus(QWidget *window) = 0;
    // Opens an address in the user's default browser.
    virtual void openUrl(const QString &url) = 0;
    // Calls the handler whenever another start of the program asks the
    // window to come back into view. Lasts as long as the window.
    virtual void onComeBackRequest(QWidget *window, std::function<void()> handler) = 0;
    // Calls the handler whenever the notification area goes away or another
    // one takes its place, with whether one runs now. Lasts as long as the
    // context.
    virtual void onNotificationAreaChange(QObject *context, std::function<void(bool running)> handler) = 0;
};

// The X11 layer of windowing.h.
class X11Platform : public Platform {
public:
    QRect workAreaAt(QPoint point) const override;
    int virtualDesktopWidth() const override;
    int primaryWorkAreaHeight() const override;
    QList<QRect> monitorGeometries() const override;
    QRect primaryWorkArea() const override;
    QPoint reportedPosition(const QWidget *window) const override;
    void setWindowAlpha(QWidget *window, int alpha) override;
    int windowAlpha(const QWidget *window) const override;
    void applyShapeFromAlpha(QWidget *window, const QImage &picture) override;
    void setSkipTaskbar(QWidget *window) override;
    void setOnAllWorkspaces(QWidget *window) override;
    void setWindowClass(QWidget *window, const QString &className) override;
    void activateWithFocus(QWidget *window) override;
    void openUrl(const QString &url) override;
    void onComeBackRequest(QWidget *window, std::function<void()> handler) override;
    void onNotificationAreaChange(QObject *context, std::function<void(bool running)> handler) override;
};

// Moves a top-level window with its size unchanged, through the edge
// snapping against the work area of the monitor under its middle.
void moveSnapped(Platform &platform, QWidget *window, QPoint topLeft);

} // namespace nimbora
