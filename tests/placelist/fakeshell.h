#pragma once
// A main window stand-in for the dialog tests: holds the program state and
// the favourites menu, and logs every call the dialogs make of it.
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

    bool favoritesMenuEnabled() const override { return m_menuEnabled; }
    void setFavoritesMenuEnabled(bool enabled) override { m_menuEnabled = enabled; }
    QString favoriteItemCaption(int k) const override { return m_captions[k - 1]; }
    void setFavoriteItemCaption(int k, const QString &caption) override { m_captions[k - 1] = caption; }
    bool favoriteItemVisible(int k) const override { return m_visible[k - 1]; }
    void setFavoriteItemVisible(int k, bool visible) override { m_visible[k - 1] = visible; }

    // The menu as loading the settings sets it up from the favourites.
    void loadFavoritesMenu()
    {
        for (int k = 1; k <= 4; ++k)
            if (!m_state.favorite(k).isEmpty())
                showFavorite(*this, k, m_state.favorite(k));
    }

    QStringList log;
    QStringList saved; // Varos at each save
    std::function<void()> onSave;
    std::function<void()> onRefresh;

private:
    ProgramState m_state;
    bool m_enabled = true;
    int m_opacity = 255;
    bool m_menuEnabled = false;
    QString m_captions[4] = {"1. kedvenc", "2. kedvenc", "3. kedvenc", "4. kedvenc"};
    bool m_visible[4] = {false, false, false, false};
};

} // namespace nimbora::testing
