#pragma once
// A main window stand-in for the dialog tests: holds the program state and
// logs every call the dialogs make of it.
#include "common/favoritesmenu.h"
#include "common/shell.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace nimbora::testing {

class FakeShell : public Shell {
public:
    ProgramState &state() override { return m_state; }

    void setMainEnabled(bool enabled) override
    {
        m_enabled = enabled;
        log << QStringLiteral("setMainEnabled(%1)").arg(enabled ? "true" : "false");
    }
    bool mainEnabled() const override { return m_enabled; }

    void saveSettings() override
    {
        log << QStringLiteral("saveSettings");
        saved.append(m_state.Varos);
        if (onSave)
            onSave();
    }
    // As the refresh cycle does when no other sequence runs.
    void choosePlace(const QString &place) override
    {
        log << QStringLiteral("choosePlace(%1)").arg(place);
        m_state.Varos = place;
    }
    void refreshNow() override
    {
        log << QStringLiteral("refreshNow");
        if (onRefresh)
            onRefresh();
    }
    void setMainOpacity(int opacity) override
    {
        m_opacity = opacity;
        log << QStringLiteral("setMainOpacity(%1)").arg(opacity);
    }
    int mainOpacity() const { return m_opacity; }

    // The context menu's favourites as they show when it next opens.
    FavoritesMenuView favoritesMenu() const { return favoritesMenuFor(m_state); }

    QStringList log;
    QStringList saved; // Varos at each save
    std::function<void()> onSave;
    std::function<void()> onRefresh;

private:
    ProgramState m_state;
    bool m_enabled = true;
    int m_opacity = 255;
};

} // namespace nimbora::testing
