#pragma once
// Window-manager behaviour the widget expects, on X11 (and harmless no-ops
// on other Qt platforms such as offscreen).
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QObject;
class QSystemTrayIcon;
class QWidget;

namespace nimbora {

// Edge snapping: when a move keeps the size and the new left or top is not
// 0, compare with the work area in four steps (left, top, right, bottom),
// each on the result of the one before; |d| < distance snaps.
QPoint snapToWorkArea(QPoint topLeft, QSize size, const QRect &workArea, int distance = 10);

// Work area (desktop less panels) of the monitor that holds the point.
QRect workAreaAt(QPoint point);
// Width of the whole virtual desktop; height of the primary work area.
int virtualDesktopWidth();
int primaryWorkAreaHeight();
// The monitors' rectangles on the virtual desktop; the primary work area.
QList<QRect> monitorGeometries();
QRect primaryWorkArea();

// Moves a top-level window with its size unchanged, through the snapping.
void moveSnapped(QWidget *window, QPoint topLeft);

// Where the window system has the top-level window (its top-left corner),
// not where the program last asked for it: a window manager may move it
// elsewhere or refuse the move. A window manager carries out a move a
// moment after it is asked: as long as the server's answer differs from
// the request, it is asked again for at most settleMs, once per request
// (a move that was refused is not waited for a second time). A window not
// shown yet stands where it was asked to.
QPoint reportedPosition(const QWidget *window, int settleMs = 250);

// Cuts the window to the pixels of the picture that are not fully
// transparent (an X shape: the rest is neither drawn nor takes the pointer).
void applyShapeFromAlpha(QWidget *window, const QImage &picture);
// Cuts the window to the pixels that are not exactly the key colour.
void applyShapeFromColourKey(QWidget *window, const QImage &picture, QRgb key);

// Where a notification-area icon stands: no notification area runs; the
// area has not taken the icon in yet, or Qt has not heard of it yet (the
// icon's geometry, and with it Qt's balloon, stands at the screen's corner
// then); or the icon is in place (or shown by a notification service that
// also places the balloons).
enum class TrayIconPlace { NoArea, NotYet, Placed };
TrayIconPlace trayIconPlace(const QSystemTrayIcon &icon);

// True when the shown icon is a StatusNotifier item: the toolkit found a
// notification host on the session bus instead of an X notification area.
// Such a host draws the item's tooltip itself.
bool trayIconIsStatusNotifierItem(const QSystemTrayIcon &icon);

// True when a single activation of the icon (a click, or the notification
// host's Activate) is the only one it gets: the icon is a StatusNotifier
// item, whose hosts have no double-click. Such an activation then also
// restores a hidden widget.
bool trayIconHasNoDoubleClick(const QSystemTrayIcon &icon);

// Shows a text in a small note next to the window, for timeoutMs, where a
// balloon of the notification area cannot be shown. One note at a time: a
// new one replaces the last. A click closes it.
void showNoteNear(QWidget *window, const QString &text, int timeoutMs);
// The note shown now, or null.
QWidget *shownNote();

// Whole-window opacity 0 ... 255 (the _NET_WM_WINDOW_OPACITY property).
void setWindowAlpha(QWidget *window, int alpha);
int windowAlpha(const QWidget *window);

// No taskbar or pager entry for this window.
void setSkipTaskbar(QWidget *window);
// The window shows on every workspace (the sticky state).
void setOnAllWorkspaces(QWidget *window);

// Sets the X window class of every window created from now on. Call before
// the first window exists.
void setWindowClassForNewWindows(const QString &className);

// The name assistive technologies (screen readers) know the program by,
// while the X window class stays what setWindowClassForNewWindows set: the
// application name changes once the toolkit has taken the class from it,
// that is when the first native window exists. Call before that.
void setAccessibleApplicationName(const QString &name);

// Gives one window its own X window class (the instance part stays), so
// that it is not taken for the main window by findTopLevelWindow. The
// window's native window is created if need be; call it before showing.
void setWindowClass(QWidget *window, const QString &className);

// Finds a top-level window by X window class and title, hidden ones too,
// however deep inside a window manager's frames; 0 when none. Windows the
// window manager leaves alone (override-redirect: menus, tooltips, the
// notification-area icon) are never taken for it.
unsigned long findTopLevelWindow(const QString &className, const QString &title);
// Raises and activates that window when it is shown (or minimised); asks
// the program that owns a hidden one to show it again (onComeBackRequest).
void bringToForeground(unsigned long window);
// Calls the handler whenever another process asks the window to come back
// into view (bringToForeground on it while it is hidden). Lasts as long as
// the window.
void onComeBackRequest(QWidget *window, std::function<void()> handler);
// Calls the handler whenever the X notification area goes away or another
// one takes its place, with whether one runs now. Lasts as long as the
// context. Never called without an X display.
void onNotificationAreaChange(QObject *context, std::function<void(bool running)> handler);

// Makes the window the active window with the keyboard focus.
void activateWithFocus(QWidget *window);

// Opens an address in the user's default browser; the answer is not looked at.
void OpenUrl(const QString &url);

// Installs the error report: a message box titled "Nimbora+" with the
// error's message as plain text, one at a time, not blocking. The box
// carries the window class "TMessageForm", not the main window's.
void installErrorReportBox();

} // namespace nimbora
