#pragma once
// The context menu `PopupMenuMain`, opened from the widget and from the
// notification-area icon. Its items come from one table; choosing one is
// told to the window, except the portal's and the service's pages, which it
// opens itself. The favourites' items show the program state's slots each
// time the menu opens; the "Nap - Hold" check mark shows the switch's state.

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QWidget;

namespace nimbora {

class RefreshCycle;

// The menu's items, by their component names.
enum class MenuItem {
    talcara,
    OptionKedvencek,
    OptionKedvenc1,
    OptionKedvenc2,
    OptionKedvenc3,
    OptionKedvenc4,
    OptionVaroslista,
    OptionNapHold,
    OptionNimboraFooldal,
    OptionNimboraOldalak,
    OptionJelenlegiNimbora,
    OptionJelenlegiHoterkep,
    OptionJelenlegiFelhokep,
    OptionJelenlegiRadarkep,
    OptionSzelterkep,
    OptionWebkamerak,
    OptionBeallitasok,
    OptionFrissites,
    OptionSugo,
    OptionNevjegy,
    OptionNimboraProgramOldal,
    OptionMeteorolgiaiSzolgalat,
    OptionKilepes,
};

class ContextMenu : public QObject {
    Q_OBJECT
public:
    // openUrl opens a page in the user's browser.
    ContextMenu(QWidget *window, const RefreshCycle &cycle, std::function<void(const QString &)> openUrl);
    ~ContextMenu() override;

    QMenu *menu() const { return m_menu.get(); }
    QAction *item(MenuItem item) const { return m_items.value(item); }

    // "Tálcára" while the widget shows, "Visszaállít" while it is hidden.
    void setHiddenCaption(bool hidden);

signals:
    // A command item was chosen (not a page's item).
    void chosen(MenuItem item);
    void favoriteChosen(int k);

private:
    QAction *favoriteItem(int k) const;
    void showFavorites();

    const RefreshCycle &m_cycle;
    // Parentless, so that it neither follows the window's enabled state
    // (the icon's menu works while a dialog is open, and Qt would re-enable
    // the favourites entry with the window) nor shares its lifetime with the
    // window's children.
    std::unique_ptr<QMenu> m_menu;
    QHash<MenuItem, QAction *> m_items;
};

} // namespace nimbora
