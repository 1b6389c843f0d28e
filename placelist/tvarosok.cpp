/*
 * The place-list dialog: a settlement combo box, four favourite tiles each with a name label, an
 * OK button and a tile menu, all reading and writing the shell's program state. open() redraws the
 * tiles from the stored favourites, selects the current place, shows the window centred and
 * disables the main window; OK and closing enable it again. Tile and label events reach their
 * handlers through eventFilter, each call wrapped in guarded(). A right click on a tile writes
 * that tile's number into the menu captions, and the menu's actions find their slot by matching
 * those captions back.
 */
#include "placelist/tvarosok.h"

#include "common/errorreport.h"
#include "common/programstate.h"
#include "common/shell.h"
#include "desktop/fonts.h"
#include "pictures/pictures.h"
#include "placelist/autocompletecombobox.h"
#include "desktop/dialogplacement.h"
#include "places/catalogue.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

namespace nimbora {

namespace {

// The tile menu finds its slot by comparing its captions with these texts,
// character for character.
QString addCaption(int k) { return QStringLiteral("%1. kedvenchez ad").arg(k); }
QString removeCaption(int k) { return QStringLiteral("%1. kedvenc törlése").arg(k); }

// Each tile carries its number, 1 to 4, under this property; tagOf reads it back.
const char TagProperty[] = "Tag";
// The IMGCollection index a tile shows, kept so tilePicture can report it.
const char PictureProperty[] = "pictureIndex";

// The Fav pictures come in pairs per slot (filled, then empty), with the hover pictures from index
// 8: slot 3 gives filled 4, empty 5 and hover 10.
int filledPicture(int k) { return 2 * (k - 1); }
int emptyPicture(int k) { return 2 * (k - 1) + 1; }
int hoverPicture(int k) { return 8 + (k - 1); }

} // namespace

// A top-level window with no parent, sized to its 338 x 136 background picture.
Tvarosok::Tvarosok(Shell &shell)
    : QWidget(nullptr)
    , m_shell(shell)
{
    setObjectName(QStringLiteral("varosok"));
    setWindowTitle(QStringLiteral("Nimbora+ Városlista"));
    makeFixedDialogWindow(this, 338, 136);
    setFont(dialogTextFont());
    buildControls();
    buildMenu();
}

void Tvarosok::buildControls()
{
    const qreal dpr = devicePixelRatioF();
    // All Fav pictures are decoded once, at this window's pixel ratio, so hover and refresh only
    // swap pixmaps already held.
    for (int i = 0; i < pictureCount(PictureSet::Fav); ++i)
        IMGCollection.append(loadPicture(PictureSet::Fav, i, dpr));

    ImageBackground = new QLabel(this);
    ImageBackground->setObjectName(QStringLiteral("ImageBackground"));
    ImageBackground->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ImageBackground->setPixmap(loadPicture(dialogBackgroundPicturePath(), dpr));
    ImageBackground->setGeometry(0, 0, 338, 136);

    // Tiles 1 and 2 form the left column, 3 and 4 the right; both arrays are indexed by k - 1.
    const QPoint tilePos[4] = {{6, 35}, {6, 74}, {175, 35}, {175, 73}};
    // Pointers to the named fields let one loop create all four tiles.
    QLabel **tiles[4] = {&ImageFav1, &ImageFav2, &ImageFav3, &ImageFav4};
    for (int k = 1; k <= 4; ++k) {
        QLabel *t = new QLabel(this);
        t->setObjectName(QStringLiteral("ImageFav%1").arg(k));
        t->setAccessibleName(QStringLiteral("%1. kedvenc").arg(k)); // the place is in its tooltip
        t->setProperty(TagProperty, k);
        t->setGeometry(QRect(tilePos[k - 1], QSize(16, 16)));
        t->setCursor(Qt::PointingHandCursor);
        // Without mouse tracking, move events would reach the filter only while a button is held,
        // and the hover picture would never show.
        t->setMouseTracking(true);
        t->installEventFilter(this);
        *tiles[k - 1] = t;
        // The layout's pictures are the empty tiles; the first opening
        // redraws them anyway.
        setTilePicture(k, emptyPicture(k));
    }

    struct LabelSpec {
        QLabel **label;
        int k;
        QRect rect;
    };
    // Each spec names its own label and number, so the order of the array does not matter.
    const LabelSpec labels[4] = {
        {&LabelFav1, 1, {28, 35, 135, 15}},
        {&LabelFav2, 2, {28, 74, 135, 15}},
        {&LabelFav4, 4, {197, 74, 137, 15}},
        {&LabelFav3, 3, {197, 35, 137, 15}},
    };
    for (const LabelSpec &spec : labels) {
        QLabel *l = new QLabel(this);
        l->setObjectName(QStringLiteral("LabelFav%1").arg(spec.k));
        l->setGeometry(spec.rect);
        // Fixed box: a long name is cut off, the tooltip shows it whole.
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setWordWrap(false);
        // Labels are filtered so that a right click on a name opens the tile menu too.
        l->installEventFilter(this);
        *spec.label = l;
    }

    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setGeometry(131, 105, 75, 25);
    connect(ButtonOK, &QPushButton::clicked, this, [this] { guarded([this] { ButtonOKClick(); }); });

    ComboBoxVaros = new AutoCompleteComboBox(this);
    ComboBoxVaros->setObjectName(QStringLiteral("ComboBoxVaros"));
    ComboBoxVaros->lineEdit()->setAccessibleName(QStringLiteral("Település")); // a combo box reads as its text
    ComboBoxVaros->setGeometry(8, 8, 321, 21);
    ComboBoxVaros->setCursor(Qt::PointingHandCursor);
    ComboBoxVaros->setFont(tahomaFont(11, false));
    // setEntries clears the text, so the default text must be set after it.
    ComboBoxVaros->setEntries(settlementCatalogue());
    ComboBoxVaros->setEditText(QStringLiteral("Budapest I. ker"));

    // OK comes first and takes the focus, so the combo box's text is not selected on opening.
    setTabOrder(ButtonOK, ComboBoxVaros);
    ButtonOK->setFocus();
}

void Tvarosok::buildMenu()
{
    PopupMenuFav = new QMenu(this);
    PopupMenuFav->setObjectName(QStringLiteral("PopupMenuFav"));
    // These captions are rewritten for the tile clicked before each popup; the handlers compare
    // against the rewritten text.
    kedvencad = PopupMenuFav->addAction(QStringLiteral("kedvenchez ad"));
    kedvencad->setObjectName(QStringLiteral("kedvencad"));
    kedvenctorol = PopupMenuFav->addAction(QStringLiteral("kedvenc törlése"));
    kedvenctorol->setObjectName(QStringLiteral("kedvenctorol"));
    N3 = PopupMenuFav->addSeparator();
    N3->setObjectName(QStringLiteral("N3"));
    kedvencosszestorol = PopupMenuFav->addAction(QStringLiteral("Összes kedvenc törlése"));
    kedvencosszestorol->setObjectName(QStringLiteral("kedvencosszestorol"));

    connect(kedvencad, &QAction::triggered, this, [this] { guarded([this] { kedvencadClick(); }); });
    connect(kedvenctorol, &QAction::triggered, this, [this] { guarded([this] { kedvenctorolClick(); }); });
    connect(kedvencosszestorol, &QAction::triggered, this, [this] { guarded([this] { kedvencosszestorolClick(); }); });
}

// Null for any k outside 1 to 4; setTilePicture relies on its callers passing a valid k.
QLabel *Tvarosok::tile(int k) const
{
    switch (k) {
    case 1: return ImageFav1;
    case 2: return ImageFav2;
    case 3: return ImageFav3;
    case 4: return ImageFav4;
    default: return nullptr;
    }
}

QLabel *Tvarosok::nameLabel(int k) const
{
    switch (k) {
    case 1: return LabelFav1;
    case 2: return LabelFav2;
    case 3: return LabelFav3;
    case 4: return LabelFav4;
    default: return nullptr;
    }
}

int Tvarosok::tilePicture(int k) const
{
    const QLabel *t = tile(k);
    // -1 for a k outside 1 to 4; 0 for a tile whose picture was never set.
    return t ? t->property(PictureProperty).toInt() : -1;
}

void Tvarosok::setTilePicture(int k, int index)
{
    QLabel *t = tile(k);
    // QList::value gives a null pixmap for an index outside IMGCollection, so a missing picture
    // blanks the tile.
    t->setPixmap(IMGCollection.value(index));
    t->setProperty(PictureProperty, index);
}

// 0 for a null sender or one without the property, which every caller rejects as outside 1 to 4.
int Tvarosok::tagOf(QObject *sender) { return sender ? sender->property(TagProperty).toInt() : 0; }

// ---------------------------------------------------------------- opening

void Tvarosok::open()
{
    // The tiles are redrawn first so they match the state even if they were changed while the
    // dialog was last open.
    RefreshFavorites();
    const QString &varos = m_shell.state().Varos;
    // findEntry returns -1 for a place not in the list, which leaves nothing selected; with no
    // place stored the first entry is selected.
    if (!varos.isEmpty())
        ComboBoxVaros->setCurrentIndex(ComboBoxVaros->findEntry(varos));
    else
        ComboBoxVaros->setCurrentIndex(0);
    // The main window is disabled only after showing, and stays so until OK or closing.
    showCentred(this);
    m_shell.setMainEnabled(false);
}

void Tvarosok::RefreshFavorites()
{
    ProgramState &state = m_shell.state();
    for (int k = 1; k <= 4; ++k) {
        const QString name = state.favorite(k);
        QLabel *t = tile(k);
        QLabel *l = nameLabel(k);
        if (!name.isEmpty()) {
            setTilePicture(k, filledPicture(k));
            t->setToolTip(name);
            l->setText(name);
            l->setToolTip(name);
            // repaint draws at once rather than waiting for the next event-loop pass.
            l->repaint();
            t->repaint();
        } else {
            setTilePicture(k, emptyPicture(k));
            t->setToolTip(QString());
            l->setText(QString());
            l->setToolTip(QString());
            l->repaint();
            t->repaint();
        }
    }
}

// ---------------------------------------------------------------- OK, close

void Tvarosok::ButtonOKClick()
{
    // The selected entry counts, not the typed text. With none selected
    // (a text that begins no name, or a place from a favourite outside the
    // list) the place stays: an empty place name would show weather under
    // no name.
    const int selected = ComboBoxVaros->currentIndex();
    // With entry 12 selected its list name is taken; with none selected the stored place is passed
    // unchanged.
    const QString place = selected >= 0 ? ComboBoxVaros->entryName(selected) : m_shell.state().Varos;
    // Enabled before choosePlace, so whatever that call does runs with the main window usable.
    m_shell.setMainEnabled(true);
    m_shell.choosePlace(place);
    // close() runs closeEvent, which enables the main window a second time; that call changes
    // nothing.
    close();
}

void Tvarosok::FormClose() { m_shell.setMainEnabled(true); }

void Tvarosok::closeEvent(QCloseEvent *event)
{
    guarded([this] { FormClose(); });
    // Accepting lets the close go ahead.
    event->accept(); // hidden; the program then destroys it
}

void Tvarosok::keyPressEvent(QKeyEvent *event)
{
    // Keys that the controls leave alone: Enter confirms as OK does, Escape
    // closes as the window's close button does. With the list dropped down
    // both belong to the list.
    switch (event->key()) {
    case Qt::Key_Return:
    // click() emits clicked, so Enter goes through the same guarded handler as the button.
    case Qt::Key_Enter: ButtonOK->click(); return;
    case Qt::Key_Escape: close(); return;
    default: QWidget::keyPressEvent(event);
    }
}

// findEntry ignores letter case, so a typed "budapest i. ker" is stored as the list spells it;
// text matching no entry is kept as typed.
QString Tvarosok::listSpelling(const QString &text) const
{
    const int entry = ComboBoxVaros->findEntry(text);
    return entry >= 0 ? ComboBoxVaros->entryName(entry) : text;
}

// ---------------------------------------------------------------- tiles

void Tvarosok::ImageFavOnMouseMove(QObject *Sender)
{
    const int k = tagOf(Sender);
    if (k < 1 || k > 4)
        return;
    // Only a filled slot gets the hover picture; an empty one keeps its empty picture.
    if (!m_shell.state().favorite(k).isEmpty())
        setTilePicture(k, hoverPicture(k));
    tile(k)->repaint();
}

// Leaving any tile redraws all four from the state, which also takes back the hover picture.
void Tvarosok::ImageFavOnMouseLeave(QObject *) { RefreshFavorites(); }

void Tvarosok::ImageFavClick(QObject *Sender)
{
    const int k = tagOf(Sender);
    if (k < 1 || k > 4)
        return;
    ProgramState &state = m_shell.state();
    const QString name = state.favorite(k);
    // An empty slot names no place: the click changes nothing, neither the
    // place nor what is stored.
    if (name.isEmpty())
        return;
    // A name found in the list is selected; one not found (-1) clears the selection.
    const int entry = ComboBoxVaros->findEntry(name);
    ComboBoxVaros->setCurrentIndex(entry);
    // A name kept from typed text is not in the list; it stands in the
    // field as the place, with nothing selected.
    if (entry < 0)
        ComboBoxVaros->setEditText(name);
    ComboBoxVaros->repaint();
    // The place is taken from the field, so a found name is stored as the list spells it.
    state.Varos = ComboBoxVaros->editText();
    m_shell.saveSettings();
}

void Tvarosok::ImageFavContextPopup(QObject *Sender)
{
    const int k = tagOf(Sender);
    if (k < 1 || k > 4)
        return;
    kedvencad->setText(addCaption(k));
    kedvenctorol->setText(removeCaption(k));
    // Removing an empty slot is offered but disabled.
    kedvenctorol->setEnabled(!m_shell.state().favorite(k).isEmpty());
}

bool Tvarosok::eventFilter(QObject *watched, QEvent *event)
{
    const bool isTile = watched == ImageFav1 || watched == ImageFav2 || watched == ImageFav3 || watched == ImageFav4;
    const bool isLabel = watched == LabelFav1 || watched == LabelFav2 || watched == LabelFav3 || watched == LabelFav4;
    // Events of any other watched object go to the base class untouched.
    if (!isTile && !isLabel)
        return QWidget::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::ContextMenu: {
        const QPoint at = static_cast<QContextMenuEvent *>(event)->globalPos();
        // Only a tile rewrites the captions: on a name label the menu opens with the captions left
        // from the last tile right-clicked, or the initial ones, which match no slot.
        if (isTile)
            guarded([this, watched] { ImageFavContextPopup(watched); });
        PopupMenuFav->popup(at);
        return true;
    }
    case QEvent::MouseButtonPress:
        // Remembering the pressed tile makes a release count only when the press began on the same
        // tile.
        if (isTile && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_pressedTile = watched;
        break;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A click is a press and a release of the left button on the tile.
        if (isTile && mouse->button() == Qt::LeftButton && m_pressedTile == watched
            && static_cast<QWidget *>(watched)->rect().contains(mouse->position().toPoint())) {
            m_pressedTile = nullptr;
            guarded([this, watched] { ImageFavClick(watched); });
            return true;
        }
        // Any other release forgets the press, so a later release cannot complete it.
        m_pressedTile = nullptr;
        break;
    }
    case QEvent::MouseMove:
        if (isTile)
            guarded([this, watched] { ImageFavOnMouseMove(watched); });
        break;
    case QEvent::Leave:
        if (isTile)
            guarded([this, watched] { ImageFavOnMouseLeave(watched); });
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- tile menu

void Tvarosok::kedvencadClick()
{
    ProgramState &state = m_shell.state();
    for (int k = 1; k <= 4; ++k) {
        // Only the slot whose caption the popup wrote matches; with the initial caption none does
        // and nothing changes.
        if (kedvencad->text() == addCaption(k)) {
            // The field's text is stored, in the list's spelling when it names an entry, even if
            // nothing is selected.
            const QString name = listSpelling(ComboBoxVaros->editText());
            state.favorite(k) = name;
        }
    }
    RefreshFavorites();
}

void Tvarosok::kedvenctorolClick()
{
    ProgramState &state = m_shell.state();
    for (int k = 1; k <= 4; ++k) {
        if (kedvenctorol->text() == removeCaption(k)) {
            // The slot is emptied in the state, and RefreshFavorites below draws its empty tile.
            state.favorite(k).clear();
            tile(k)->setToolTip(QString());
        }
    }
    RefreshFavorites();
}

void Tvarosok::kedvencosszestorolClick()
{
    ProgramState &state = m_shell.state();
    // Every slot is cleared whatever tile the menu was opened on.
    for (int k = 1; k <= 4; ++k)
        state.favorite(k).clear();
    RefreshFavorites();
}

} // namespace nimbora
