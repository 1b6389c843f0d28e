#pragma once
// The widget's window as the refresh cycle sees it, in memory: a position
// with edge snapping, the favourites menu, and a log of the tray icon and
// about-screen calls.
#include "common/favoritesmenu.h"
#include "common/windowhost.h"
#include "desktop/snap.h"

#include <QRect>

namespace nimbora::testing {

class MemoryWindow : public WindowHost, public FavoritesMenu {
public:
    // The primary monitor's work area; every placement snaps against it.
    QRect workArea{0, 0, 1920, 1040};
    int virtualWidth = 1920;
    QList<QRect> monitorRects{{0, 0, 1920, 1080}};

    QPoint position() const override { return m_pos; }
    QSize size() const override { return {160, 120}; }
    void placeAt(QPoint topLeft) override { m_pos = snapToWorkArea(topLeft, size(), workArea, SnapDistance); }
    int desktopWidth() const override { return virtualWidth; }
    QList<QRect> monitors() const override { return monitorRects; }
    QRect primaryWorkArea() const override { return workArea; }
    void showTrayIcon() override { ++trayIconShown; }
    void showStartCount(int count) override { startCounts.append(count); }

    bool favoritesMenuEnabled() const override { return m_menuEnabled; }
    void setFavoritesMenuEnabled(bool enabled) override { m_menuEnabled = enabled; }
    QString favoriteItemCaption(int k) const override { return m_captions[k - 1]; }
    void setFavoriteItemCaption(int k, const QString &caption) override { m_captions[k - 1] = caption; }
    bool favoriteItemVisible(int k) const override { return m_visible[k - 1]; }
    void setFavoriteItemVisible(int k, bool visible) override { m_visible[k - 1] = visible; }

    int trayIconShown = 0;
    QList<int> startCounts;

private:
    QPoint m_pos;
    bool m_menuEnabled = false;
    QString m_captions[4] = {emptyFavoriteItemCaption(1), emptyFavoriteItemCaption(2), emptyFavoriteItemCaption(3),
                             emptyFavoriteItemCaption(4)};
    bool m_visible[4] = {};
};

} // namespace nimbora::testing
