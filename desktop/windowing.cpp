#include "windowing.h"
#include "messagebox.h"
#include "snap.h"
#include "x11state.h"

#include "common/errorreport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace nimbora {

namespace {

const char *const AlphaProperty = "nimboraWindowAlpha";
// The last position asked for that the window system did not carry out.
const char *const UnkeptProperty = "nimboraUnkeptPosition";
constexpr const char *StickyState = "_NET_WM_STATE_STICKY";

// Which cells of a grid are kept, row by row.
struct Cells {
    int width = 0;
    int height = 0;
    std::vector<char> kept;
    char *row(int y) { return kept.data() + size_t(y) * size_t(width); }
    const char *row(int y) const { return kept.data() + size_t(y) * size_t(width); }
};

// The kept pixels of a picture, at its own resolution.
Cells keptPixels(const QImage &picture, const std::function<bool(QRgb)> &keep)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    Cells cells{image.width(), image.height(), {}};
    cells.kept.resize(size_t(cells.width) * size_t(cells.height));
    for (int y = 0; y < cells.height; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        char *out = cells.row(y);
        for (int x = 0; x < cells.width; ++x)
            out[x] = keep(line[x]) ? 1 : 0;
    }
    return cells;
}

// The same in device-independent pixels: a logical pixel stays when any of
// the device pixels it covers stays.
Cells logicalCells(const Cells &pixels, qreal dpr)
{
    if (dpr <= 1.0)
        return pixels;
    Cells cells{int(std::ceil(pixels.width / dpr)), int(std::ceil(pixels.height / dpr)), {}};
    cells.kept.assign(size_t(cells.width) * size_t(cells.height), 0);
    for (int ly = 0; ly < cells.height; ++ly) {
        char *out = cells.row(ly);
        const int y0 = int(ly * dpr), y1 = std::min(pixels.height, std::max(y0 + 1, int((ly + 1) * dpr)));
        for (int y = y0; y < y1; ++y) {
            const char *in = pixels.row(y);
            for (int x = 0; x < pixels.width; ++x)
                if (in[x])
                    out[std::min(cells.width - 1, int(x / dpr))] = 1;
        }
    }
    return cells;
}

// The kept cells as a region: one rectangle per run in a row, and rows with
// the same runs one after another as one band, the form a region built up
// rectangle by rectangle ends in, built at once instead of by as many
// unions as there are runs.
QRegion regionOf(const Cells &cells)
{
    QList<QRect> rects;
    std::vector<std::pair<int, int>> band, runs;
    int bandTop = 0;
    const auto closeBand = [&](int bottom) {
        for (const auto &[left, right] : band)
            rects.append(QRect(left, bandTop, right - left, bottom - bandTop));
    };
    for (int y = 0; y < cells.height; ++y) {
        runs.clear();
        const char *row = cells.row(y);
        for (int x = 0; x < cells.width;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < cells.width && row[x])
                ++x;
            runs.emplace_back(start, x);
        }
        if (runs != band) {
            closeBand(y);
            band.swap(runs);
            bandTop = y;
        }
    }
    closeBand(cells.height);
    QRegion region;
    region.setRects(rects.constData(), int(rects.size()));
    return region;
}

// Toolkit masks are whole logical pixels, so at a device pixel ratio above 1
// the X shape made from one keeps device pixels the picture leaves
// transparent, and the key colour shows there along the corners' curves.
// On X the window's shape is therefore set from the picture's own pixels,
// in the window's device pixels, whenever the native window may have lost
// it or its pixel ratio may have changed: when it is shown and when it
// moves to another screen.
class DeviceShapeKeeper : public QObject {
public:
    static void set(QWidget *window, const QRegion &pixels, qreal pictureRatio)
    {
        window->setProperty(PixelsProperty, QVariant::fromValue(pixels));
        window->setProperty(RatioProperty, pictureRatio);
        window->removeEventFilter(instance());
        window->installEventFilter(instance());
        apply(window);
    }

private:
    static DeviceShapeKeeper *instance()
    {
        static QPointer<DeviceShapeKeeper> keeper;
        if (!keeper)
            keeper = new DeviceShapeKeeper(QCoreApplication::instance());
        return keeper;
    }
    static void apply(QWidget *window)
    {
        if (!x11::available() || !window->testAttribute(Qt::WA_WState_Created))
            return;
        const QRegion pixels = window->property(PixelsProperty).value<QRegion>();
        const qreal scale = window->devicePixelRatioF() / window->property(RatioProperty).toReal();
        QList<QRect> rects;
        rects.reserve(pixels.rectCount());
        for (const QRect &r : pixels) {
            const int left = qRound(r.x() * scale), top = qRound(r.y() * scale);
            const int right = qRound((r.x() + r.width()) * scale), bottom = qRound((r.y() + r.height()) * scale);
            if (right > left && bottom > top)
                rects.append(QRect(left, top, right - left, bottom - top));
        }
        x11::setBoundingShape(window->winId(), rects);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal) && watched->isWidgetType())
            apply(static_cast<QWidget *>(watched));
        return false;
    }

    using QObject::QObject;
    static constexpr const char *PixelsProperty = "nimboraShapePixels";
    static constexpr const char *RatioProperty = "nimboraShapePictureRatio";
};

void applyShape(QWidget *window, const QImage &picture, const std::function<bool(QRgb)> &keep)
{
    if (!window)
        return;
    const qreal dpr = std::max<qreal>(1.0, picture.devicePixelRatio());
    const Cells pixels = keptPixels(picture, keep);
    const QRegion pixelRegion = regionOf(pixels);
    // The toolkit's mask too: it is what the widget itself knows of its shape.
    window->setMask(dpr > 1.0 ? regionOf(logicalCells(pixels, dpr)) : pixelRegion);
    if (x11::available())
        DeviceShapeKeeper::set(window, pixelRegion, dpr);
}

// The window-manager states a window asks for (no taskbar, no pager, every
// workspace), re-applied every time the window is shown: a window manager
// drops _NET_WM_STATE and _NET_WM_DESKTOP when a window is withdrawn
// (hidden), and they must be in place before the window is mapped again.
// The show event comes before the toolkit maps the window. Once the window
// is on the screen they are asked for once more: a window manager still
// busy forgetting the window's last showing may have dropped them again.
class WindowStateKeeper : public QObject {
public:
    static void add(QWidget *window, const QByteArrayList &states)
    {
        QByteArrayList wanted = window->property(StatesProperty).value<QByteArrayList>();
        for (const QByteArray &s : states)
            if (!wanted.contains(s))
                wanted.append(s);
        window->setProperty(StatesProperty, QVariant::fromValue(wanted));
        window->installEventFilter(instance());
        apply(window);
    }

private:
    static WindowStateKeeper *instance()
    {
        static QPointer<WindowStateKeeper> keeper;
        if (!keeper)
            keeper = new WindowStateKeeper(QCoreApplication::instance());
        return keeper;
    }
    static void apply(QWidget *window)
    {
        if (!window->testAttribute(Qt::WA_WState_Created))
            return;
        const QByteArrayList states = window->property(StatesProperty).value<QByteArrayList>();
        applyTo(window->winId(), states);
        if (QWindow *handle = window->windowHandle()) {
            handle->setProperty(PendingProperty, QVariant::fromValue(states));
            handle->installEventFilter(instance());
        }
    }
    static void applyTo(WId window, const QByteArrayList &states)
    {
        x11::addNetWmStates(window, states);
        // Not every window manager honours the sticky state; the workspace
        // number "all" says the same in the older words of the protocol.
        if (states.contains(StickyState))
            x11::setNetWmDesktop(window, AllWorkspaces);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow() && w->property(StatesProperty).isValid())
                apply(w);
        } else if (event->type() == QEvent::Expose && watched->isWindowType()) {
            auto *handle = static_cast<QWindow *>(watched);
            const QVariant pending = handle->property(PendingProperty);
            if (handle->isExposed() && pending.isValid()) {
                handle->setProperty(PendingProperty, QVariant());
                applyTo(handle->winId(), pending.value<QByteArrayList>());
            }
        }
        return false;
    }

    using QObject::QObject;
    static constexpr const char *StatesProperty = "nimboraNetWmStates";
    static constexpr const char *PendingProperty = "nimboraNetWmStatesPending";
    static constexpr quint32 AllWorkspaces = 0xFFFFFFFFu;
};

QScreen *screenNearest(QPoint point)
{
    if (QScreen *s = QGuiApplication::screenAt(point))
        return s;
    QScreen *best = QGuiApplication::primaryScreen();
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (QScreen *s : QGuiApplication::screens()) {
        const QRect g = s->geometry();
        const qint64 dx = std::max({g.left() - point.x(), 0, point.x() - g.right()});
        const qint64 dy = std::max({g.top() - point.y(), 0, point.y() - g.bottom()});
        if (dx * dx + dy * dy < bestDistance) {
            bestDistance = dx * dx + dy * dy;
            best = s;
        }
    }
    return best;
}

} // namespace

QRect workAreaAt(QPoint point)
{
    QScreen *s = screenNearest(point);
    return s ? s->availableGeometry() : QRect();
}

int virtualDesktopWidth()
{
    QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->virtualGeometry().width() : 0;
}

int primaryWorkAreaHeight()
{
    QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry().height() : 0;
}

QList<QRect> monitorGeometries()
{
    QList<QRect> rects;
    for (const QScreen *s : QGuiApplication::screens())
        rects.append(s->geometry());
    return rects;
}

QRect primaryWorkArea()
{
    QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

void moveSnapped(QWidget *window, QPoint topLeft)
{
    if (!window)
        return;
    // The monitor that holds the window is the one under its middle.
    const QRect area = workAreaAt(window->geometry().center());
    window->move(snapToWorkArea(topLeft, window->size(), area, SnapDistance));
}

QPoint reportedPosition(const QWidget *window, int settleMs)
{
    if (!window)
        return {};
    const QPoint asked = window->pos();
    const WId id = window->internalWinId();
    // Until the window is mapped no window manager has placed it, and the
    // server may not have taken the last move in yet: what was asked is
    // where it stands.
    if (!x11::available() || !id || !window->isVisible())
        return asked;
    // The toolkit's coordinates keep each screen's top-left corner and scale
    // from there.
    const QScreen *screen = window->screen();
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    const qreal dpr = std::max<qreal>(1.0, window->devicePixelRatioF());
    const auto onServer = [&]() -> std::optional<QPoint> {
        const std::optional<QPoint> native = x11::rootPosition(id);
        if (!native)
            return std::nullopt;
        const QPointF fromOrigin = QPointF(*native - origin) / dpr;
        return origin + fromOrigin.toPoint();
    };
    std::optional<QPoint> seen = onServer();
    const QVariant unkept = window->property(UnkeptProperty);
    if (seen && *seen != asked && !(unkept.isValid() && unkept.toPoint() == asked)) {
        QElapsedTimer waited;
        waited.start();
        while (seen && *seen != asked && waited.elapsed() < settleMs) {
            QThread::msleep(5);
            seen = onServer();
        }
        if (seen && *seen != asked)
            const_cast<QWidget *>(window)->setProperty(UnkeptProperty, asked);
    }
    return seen.value_or(asked);
}

void applyShapeFromAlpha(QWidget *window, const QImage &picture)
{
    applyShape(window, picture, [](QRgb p) { return qAlpha(p) != 0; });
}

void applyShapeFromColourKey(QWidget *window, const QImage &picture, QRgb key)
{
    const QRgb colour = key & RGB_MASK;
    applyShape(window, picture, [colour](QRgb p) { return (p & RGB_MASK) != colour; });
}

TrayIconPlace trayIconPlace(const QSystemTrayIcon &icon)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return TrayIconPlace::NoArea;
    if (!x11::available())
        return TrayIconPlace::Placed;
    // Qt's own X icon window: placed once the notification area has taken
    // it in and Qt's idea of its place (where Qt points the balloon) is the
    // server's. Without one the icon goes through a notification service,
    // which places the balloons itself.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() != QLatin1String("QSystemTrayIconSys"))
            continue;
        if (!w->testAttribute(Qt::WA_WState_Created) || !x11::isEmbedded(w->winId()))
            return TrayIconPlace::NotYet;
        const std::optional<QPoint> server = x11::rootPosition(w->winId());
        const QPoint qt = icon.geometry().topLeft() * w->devicePixelRatioF();
        return server && (*server - qt).manhattanLength() <= 1 ? TrayIconPlace::Placed : TrayIconPlace::NotYet;
    }
    return TrayIconPlace::Placed;
}

bool trayIconHasNoDoubleClick(const QSystemTrayIcon &icon) { return trayIconIsStatusNotifierItem(icon); }

bool trayIconIsStatusNotifierItem(const QSystemTrayIcon &icon)
{
    if (!icon.isVisible() || !QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    // An icon in an X notification area is a window of its own, made by the
    // toolkit when the icon is shown; a StatusNotifier item has none.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("QSystemTrayIconSys"))
            return false;
    return true;
}

namespace {

QPointer<QLabel> &noteSlot()
{
    static QPointer<QLabel> note;
    return note;
}

} // namespace

void showNoteNear(QWidget *window, const QString &text, int timeoutMs)
{
    if (QLabel *old = noteSlot())
        old->deleteLater();
    auto *note = new QLabel;
    noteSlot() = note;
    note->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    note->setAttribute(Qt::WA_DeleteOnClose);
    note->setWindowTitle(QStringLiteral("Nimbora+"));
    note->setObjectName(QStringLiteral("BalloonNote"));
    note->setTextFormat(Qt::PlainText);
    note->setText(text);
    note->setWordWrap(true);
    note->setMargin(6);
    note->setFrameShape(QFrame::Box);
    note->setPalette(QToolTip::palette());
    note->setAutoFillBackground(true);
    note->setMaximumWidth(320);
    note->adjustSize();
    // A click anywhere on it closes it, as a click closes a balloon.
    struct ClickCloses : QObject {
        using QObject::QObject;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::MouseButtonPress)
                static_cast<QWidget *>(o)->close();
            return false;
        }
    };
    note->installEventFilter(new ClickCloses(note));

    // Below the window where the screen has room, else above it.
    const QRect frame = window ? window->geometry() : QRect(); // a frameless window
    QScreen *screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), note->size());
    QPoint at(frame.left(), frame.bottom() + 1 + 4);
    if (at.y() + note->height() > area.bottom() + 1)
        at.setY(frame.top() - 4 - note->height());
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - note->width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - note->height())));
    note->move(at);
    note->show();
    QTimer::singleShot(std::max(0, timeoutMs), note, [note] { note->close(); });
}

QWidget *shownNote() { return noteSlot(); }

void setWindowAlpha(QWidget *window, int alpha)
{
    if (!window)
        return;
    alpha = std::clamp(alpha, 0, 255);
    // Kept on the widget too: off X11 there is no property to read back.
    window->setProperty(AlphaProperty, alpha);
    // The toolkit writes the opacity property when it creates the native
    // window, but (Qt 6.4 on xcb) not when it changes on an existing one:
    // that is written here, as alpha * 0x01010101 (0xFF -> 0xFFFFFFFF).
    window->setWindowOpacity(alpha / 255.0);
    if (window->testAttribute(Qt::WA_WState_Created))
        x11::setCardinal(window->winId(), "_NET_WM_WINDOW_OPACITY", quint32(alpha) * 0x01010101u);
}

int windowAlpha(const QWidget *window)
{
    if (!window)
        return 255;
    const QVariant stored = window->property(AlphaProperty);
    return stored.isValid() ? stored.toInt() : qRound(window->windowOpacity() * 255.0);
}

void setSkipTaskbar(QWidget *window)
{
    if (window)
        WindowStateKeeper::add(window, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
}

void setOnAllWorkspaces(QWidget *window)
{
    if (window)
        WindowStateKeeper::add(window, {StickyState});
}

void setWindowClassForNewWindows(const QString &className)
{
    // The xcb platform takes WM_CLASS's class part from the application
    // name when it creates its first window. A display name is never set:
    // it would be appended to every window title.
    QCoreApplication::setApplicationName(className);
}

namespace {

// Waits for the first native window (the toolkit has read the application
// name for WM_CLASS by then), then renames the application.
class ApplicationRenamer : public QObject {
public:
    static QString &pendingName()
    {
        static QString name;
        return name;
    }
    static void install()
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->installEventFilter(new ApplicationRenamer(app));
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::PlatformSurface
            && static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType()
                   == QPlatformSurfaceEvent::SurfaceCreated) {
            QCoreApplication::instance()->removeEventFilter(this);
            QCoreApplication::setApplicationName(pendingName());
            deleteLater();
        }
        return false;
    }

private:
    using QObject::QObject;
};

} // namespace

void setAccessibleApplicationName(const QString &name)
{
    ApplicationRenamer::pendingName() = name;
    if (QCoreApplication::instance())
        ApplicationRenamer::install();
    else
        qAddPreRoutine(ApplicationRenamer::install);
}

void setWindowClass(QWidget *window, const QString &className)
{
    if (window)
        x11::setClassName(window->winId(), className.toLocal8Bit());
}

void activateWithFocus(QWidget *window)
{
    if (window)
        window->activateWindow();
}

void OpenUrl(const QString &url) { QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode)); }

void installErrorReportBox()
{
    static MessageBoxSlot box(QMessageBox::Critical);
    setErrorReporter([](const QString &message) { box.show(message); });
}

} // namespace nimbora
