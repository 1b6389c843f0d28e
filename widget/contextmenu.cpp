/*
 * Builds the context menu in one pass over the Rows table. Submenus are created as their rows
 * come, and each later row goes into the menu its Under value names. Each action is kept in
 * m_items under its MenuItem. Commands emit chosen, favourites emit favoriteChosen with their slot
 * number, and pages call openUrl with the address their row's function returns. The favourites are
 * refilled from the cycle's state before every showing, and the "Nap - Hold" mark follows the
 * cycle's changed signal.
 */
#include "contextmenu.h"

#include "common/favoritesmenu.h"
#include "common/programstate.h"
#include "common/sites.h"
#include "pictures/pictures.h"
#include "refresh/refreshcycle.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace nimbora {

namespace {

// The menu a row goes into; every value but Menu gets its QMenu only once its submenu's row has
// been handled.
enum class Under { Menu, Favorites, Pages, Help };
enum class Kind { Command, Submenu, Favorite, Page, Separator };

// One entry of the table; a separator uses only kind and under, and url is set only on page rows.
struct Row {
    Kind kind;
    MenuItem item;
    const char *name;
    Under under;
    const char *caption; // UTF-8
    int picture;         // in the menu's picture list; -1: none
    QString (*url)();    // a page's address
};

// Appends a path to the portal's home address, so "/radar" gives the home address followed by
// "/radar".
QString portalPage(const char *path) { return portalHomeUrl() + QLatin1String(path); }

// In the order they show.
const Row Rows[] = {
    {Kind::Command, MenuItem::talcara, "talcara", Under::Menu, "&Tálcára", 10, nullptr},
    {Kind::Separator, {}, "", Under::Menu, "", -1, nullptr},
    {Kind::Submenu, MenuItem::OptionKedvencek, "OptionKedvencek", Under::Menu, "&Kedvencek", 11, nullptr},
    {Kind::Favorite, MenuItem::OptionKedvenc1, "OptionKedvenc1", Under::Favorites, "", 11, nullptr},
    {Kind::Favorite, MenuItem::OptionKedvenc2, "OptionKedvenc2", Under::Favorites, "", 11, nullptr},
    {Kind::Favorite, MenuItem::OptionKedvenc3, "OptionKedvenc3", Under::Favorites, "", 11, nullptr},
    {Kind::Favorite, MenuItem::OptionKedvenc4, "OptionKedvenc4", Under::Favorites, "", 11, nullptr},
    {Kind::Command, MenuItem::OptionVaroslista, "OptionVaroslista", Under::Menu, "&Városlista", 2, nullptr},
    {Kind::Command, MenuItem::OptionNapHold, "OptionNapHold", Under::Menu, "&Nap - Hold", -1, nullptr},
    {Kind::Page, MenuItem::OptionNimboraFooldal, "OptionNimboraFooldal", Under::Menu, "&Nimbora főoldal", 0,
     portalHomeUrl},
    {Kind::Submenu, MenuItem::OptionNimboraOldalak, "OptionNimboraOldalak", Under::Menu, "Nimbora &oldalak", 1,
     nullptr},
    {Kind::Page, MenuItem::OptionJelenlegiNimbora, "OptionJelenlegiNimbora", Under::Pages, "&Nimbora (URL)", -1,
     [] { return portalPage("/nimbora"); }},
    {Kind::Page, MenuItem::OptionJelenlegiHoterkep, "OptionJelenlegiHoterkep", Under::Pages, "&Hőtérkép (URL)", -1,
     [] { return portalPage("/hoterkep"); }},
    {Kind::Page, MenuItem::OptionJelenlegiFelhokep, "OptionJelenlegiFelhokep", Under::Pages, "&Felhőkép (URL)", -1,
     [] { return portalPage("/felhokep"); }},
    {Kind::Page, MenuItem::OptionJelenlegiRadarkep, "OptionJelenlegiRadarkep", Under::Pages, "&Radarkép (URL)", -1,
     [] { return portalPage("/radar"); }},
    {Kind::Page, MenuItem::OptionSzelterkep, "OptionSzelterkep", Under::Pages, "&Széltérkép (URL)", -1,
     [] { return portalPage("/szel"); }},
    {Kind::Page, MenuItem::OptionWebkamerak, "OptionWebkamerak", Under::Pages, "&Webkamerák képe (URL)", -1,
     [] { return portalPage("/webkamera"); }},
    {Kind::Command, MenuItem::OptionBeallitasok, "OptionBeallitasok", Under::Menu, "&Beállítások", 3, nullptr},
    {Kind::Command, MenuItem::OptionFrissites, "OptionFrissites", Under::Menu, "Adatok &frissítése", 4, nullptr},
    {Kind::Submenu, MenuItem::OptionSugo, "OptionSugo", Under::Menu, "&Súgó", 5, nullptr},
    {Kind::Command, MenuItem::OptionNevjegy, "OptionNevjegy", Under::Help, "&Névjegy", 7, nullptr},
    {Kind::Page, MenuItem::OptionNimboraProgramOldal, "OptionNimboraProgramOldal", Under::Help,
     "Nimbora+ &program oldala", 8, programHomeUrl},
    {Kind::Page, MenuItem::OptionMeteorolgiaiSzolgalat, "OptionMeteorolgiaiSzolgalat", Under::Help,
     "&Meteorológiai Szolgálat oldala", 12, serviceAlmanacPageUrl},
    {Kind::Separator, {}, "", Under::Menu, "", -1, nullptr},
    {Kind::Command, MenuItem::OptionKilepes, "OptionKilepes", Under::Menu, "&Kilépés", 6, nullptr},
};

// Once restored, the item loses its accelerator.
const QString ShownCaption = QStringLiteral("Tálcára");
// Each caption goes with its tip; setHiddenCaption swaps both pairs together.
const QString ShownTip = QStringLiteral("A program lekicsinyítése az óra mellé");
const QString HiddenCaption = QStringLiteral("Visszaállít");
const QString HiddenTip = QStringLiteral("A program visszaállítása");

} // namespace

ContextMenu::ContextMenu(QWidget *window, const RefreshCycle &cycle, std::function<void(const QString &)> openUrl)
    : QObject(window)
    , m_cycle(cycle)
    , m_menu(std::make_unique<QMenu>())
{
    m_menu->setObjectName(QStringLiteral("PopupMenuMain"));
    // The pictures are made at the window's device pixel ratio.
    const qreal dpr = window->devicePixelRatioF();
    // Only the top menu is known at first; each submenu row adds its own entry.
    QHash<Under, QMenu *> menus{{Under::Menu, m_menu.get()}};
    // Maps a submenu's item to the Under its children use; any submenu but the first two falls to
    // Help, so a new submenu needs its own case here.
    const auto submenuOf = [](MenuItem item) {
        switch (item) {
        case MenuItem::OptionKedvencek: return Under::Favorites;
        case MenuItem::OptionNimboraOldalak: return Under::Pages;
        default: return Under::Help;
        }
    };

    for (const Row &row : Rows) {
        // The lookup finds nothing for an Under whose submenu row has not come yet, so in Rows a
        // submenu must stand before its children.
        QMenu *into = menus.value(row.under);
        const QString name = QString::fromLatin1(row.name);
        const QString caption = QString::fromUtf8(row.caption);
        // Separators get neither an action nor an entry in m_items.
        if (row.kind == Kind::Separator) {
            into->addSeparator();
            continue;
        }
        if (row.kind == Kind::Submenu) {
            QMenu *sub = into->addMenu(pictureIcon(PictureSet::Menu, row.picture, dpr), caption);
            sub->setObjectName(name);
            sub->menuAction()->setObjectName(name);
            menus.insert(submenuOf(row.item), sub);
            // The submenu's own action is kept, so item(OptionKedvencek) enables or disables the
            // whole submenu.
            m_items.insert(row.item, sub->menuAction());
            continue;
        }
        // The items' pictures are read when the menu is first drawn.
        auto *a = new QAction(caption, window);
        a->setObjectName(name);
        // A picture of -1 means the item has no icon.
        if (row.picture >= 0)
            a->setIcon(pictureIcon(PictureSet::Menu, row.picture, dpr));
        a->setIconVisibleInMenu(row.picture >= 0);
        into->addAction(a);
        m_items.insert(row.item, a);
        switch (row.kind) {
        case Kind::Command:
            // The item is captured by value, so each action emits its own item.
            connect(a, &QAction::triggered, this, [this, item = row.item] { emit chosen(item); });
            break;
        case Kind::Favorite: {
            // The four favourite items are consecutive, so OptionKedvenc1 gives 1 and
            // OptionKedvenc4 gives 4.
            const int k = int(row.item) - int(MenuItem::OptionKedvenc1) + 1;
            a->setData(k); // the item's tag
            // The tag is read when the action fires, not when it is connected.
            connect(a, &QAction::triggered, this, [this, a] { emit favoriteChosen(a->data().toInt()); });
            break;
        }
        // The row's function runs on each trigger, so the address is built at click time from
        // portalHomeUrl.
        case Kind::Page: connect(a, &QAction::triggered, this, [openUrl, url = row.url] { openUrl(url()); }); break;
        default: break;
        }
    }
    // Gives the favourite items their first texts before the menu has ever opened.
    showFavorites();
    // Before Qt lays the menu out, whether opened from the widget or from
    // the icon: the place list and the start change the slots while no
    // menu is open.
    connect(m_menu.get(), &QMenu::aboutToShow, this, &ContextMenu::showFavorites);

    // The bold default item is the one the menu's default action fires.
    QAction *talcara = item(MenuItem::talcara);
    QFont bold = talcara->font();
    bold.setBold(true);
    talcara->setFont(bold);
    talcara->setToolTip(ShownTip);
    m_menu->setDefaultAction(talcara);

    QAction *napHold = item(MenuItem::OptionNapHold);
    napHold->setCheckable(true);
    // Sets the mark from the state rather than from the click, so it never drifts from the switch.
    const auto showSwitch = [this, napHold] { napHold->setChecked(m_cycle.state().sunMoonShown); };
    showSwitch();
    // The check mark shows the switch's state: a click only asks for the
    // switch.
    connect(napHold, &QAction::triggered, this, showSwitch);
    // Every change of the cycle sets the mark again, including a switch made by the command.
    connect(&m_cycle, &RefreshCycle::changed, this, showSwitch);

    QAction *refresh = item(MenuItem::OptionFrissites);
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    // With WindowShortcut the key acts only while the window holding the action is active.
    refresh->setShortcutContext(Qt::WindowShortcut);
    window->addAction(refresh); // F5 works while the widget has the keyboard focus
}

ContextMenu::~ContextMenu() = default;

// After a restore the caption is ShownCaption, which has no "&", so the accelerator of the table's
// caption does not return.
void ContextMenu::setHiddenCaption(bool hidden)
{
    QAction *talcara = item(MenuItem::talcara);
    talcara->setText(hidden ? HiddenCaption : ShownCaption);
    talcara->setToolTip(hidden ? HiddenTip : ShownTip);
}

QAction *ContextMenu::favoriteItem(int k) const
{
    // Maps slot k to its item: k = 1 gives OptionKedvenc1 and k = 3 gives OptionKedvenc3.
    return m_items.value(MenuItem(int(MenuItem::OptionKedvenc1) + k - 1));
}
void ContextMenu::showFavorites()
{
    // Takes the enabled flag and the four slots' captions and visibility from the program state's
    // view.
    const FavoritesMenuView view = favoritesMenuFor(m_cycle.state());
    item(MenuItem::OptionKedvencek)->setEnabled(view.enabled);
    // Slots are numbered from 1, while view.items is indexed from 0.
    for (int k = 1; k <= 4; ++k) {
        QAction *a = favoriteItem(k);
        a->setText(view.items[k - 1].caption);
        a->setVisible(view.items[k - 1].visible);
    }
}

} // namespace nimbora
