#pragma once
// A window system that says what was asked of it: opacity, shape, window
// classes, focus and opened addresses, on a desktop of a set size.
#include "desktop/platform.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace nimbora::testing {

class RecordingPlatform : public Platform {
public:
    QRect workArea{0, 0, 1920, 1040};
    int desktopWidth = 1920;
    QList<QRect> monitors{{0, 0, 1920, 1080}};

    QRect workAreaAt(QPoint) const override { return workArea; }
    int virtualDesktopWidth() const override { return desktopWidth; }
    int primaryWorkAreaHeight() const override { return workArea.height(); }
    QList<QRect> monitorGeometries() const override { return monitors; }
    QRect primaryWorkArea() const override { return workArea; }
    // A window manager that keeps the window where it stands: set, the
    // window system reports this position whatever was asked.
    std::optional<QPoint> keptAt;
    QPoint reportedPosition(const QWidget *window) const override { return keptAt.value_or(window->pos()); }

    void setWindowAlpha(QWidget *window, int alpha) override
    {
        m_alpha.insert(window, alpha);
        alphas.append(alpha);
    }
    int windowAlpha(const QWidget *window) const override { return m_alpha.value(window, 255); }
    void applyShapeFromAlpha(QWidget *, const QImage &picture) override { shapes.append(picture.size()); }
    void setSkipTaskbar(QWidget *window) override { skipTaskbar.append(window); }
    void setOnAllWorkspaces(QWidget *window) override { allWorkspaces.append(window); }
    void setWindowClass(QWidget *, const QString &className) override { classes.append(className); }
    void activateWithFocus(QWidget *) override { ++activations; }
    void openUrl(const QString &url) override { openedUrls.append(url); }
    // Kept, so that a test can play another start's request or the
    // notification area's coming and going.
    void onComeBackRequest(QWidget *, std::function<void()> handler) override { comeBackRequest = std::move(handler); }
    void onNotificationAreaChange(QObject *, std::function<void(bool running)> handler) override
    {
        notificationAreaChange = std::move(handler);
    }

    QList<int> alphas;
    QList<QSize> shapes;
    QList<const QWidget *> skipTaskbar;
    QList<const QWidget *> allWorkspaces;
    QStringList classes;
    int activations = 0;
    QStringList openedUrls;
    std::function<void()> comeBackRequest;
    std::function<void(bool running)> notificationAreaChange;

private:
    QHash<const QWidget *, int> m_alpha;
};

} // namespace nimbora::testing
