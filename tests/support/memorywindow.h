#pragma once
// The widget's window as the refresh cycle sees it, in memory: a position
// with edge snapping and a log of the tray icon and about-screen calls.
#include "common/windowhost.h"
#include "desktop/snap.h"

#include <QRect>

namespace nimbora::testing {

class MemoryWindow : public WindowHost {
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

    int trayIconShown = 0;
    QList<int> startCounts;

private:
    QPoint m_pos;
};

} // namespace nimbora::testing
