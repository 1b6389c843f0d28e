#pragma once
// The place list dialog: the settlement list with completion, OK, and the
// four favourite slots as numbered tiles with their names, each tile with
// the favourites menu. The program builds it for each opening and destroys
// it once closed; opening shows it and disables the main window, OK and
// closing enable it again (no modal loop).
#include <QList>
#include <QPixmap>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace nimbora {

class AutoCompleteComboBox;
class Shell;

class Tvarosok : public QWidget {
    Q_OBJECT
public:
    // A window of its own, without a parent: disabling the main window must
    // not disable the dialog.
    explicit Tvarosok(Shell &shell);

    // The main window's OptionVaroslistaClick: redraw the slots, select the
    // current place in the list, show the dialog, disable the main window.
    void open();

    // Handlers. Tile handlers take the tile (ImageFav1 ... ImageFav4) and
    // read its slot from the tile's "Tag" property.
    void ButtonOKClick();
    void FormClose();
    void ImageFavClick(QObject *Sender);
    void ImageFavContextPopup(QObject *Sender);
    void ImageFavOnMouseLeave(QObject *Sender);
    void ImageFavOnMouseMove(QObject *Sender);
    void kedvencadClick();
    void kedvenctorolClick();
    void kedvencosszestorolClick();

    // Redraws the four slots from Favorite1 ... Favorite4 and hides the
    // context-menu items of the empty ones.
    void RefreshFavorites();

    // Controls, bottom of the stacking order first.
    QLabel *ImageBackground = nullptr;
    QLabel *ImageFav1 = nullptr;
    QLabel *ImageFav2 = nullptr;
    QLabel *ImageFav3 = nullptr;
    QLabel *ImageFav4 = nullptr;
    QLabel *LabelFav1 = nullptr;
    QLabel *LabelFav2 = nullptr;
    QLabel *LabelFav4 = nullptr;
    QLabel *LabelFav3 = nullptr;
    QPushButton *ButtonOK = nullptr;
    AutoCompleteComboBox *ComboBoxVaros = nullptr;

    QMenu *PopupMenuFav = nullptr;
    QAction *kedvencad = nullptr;
    QAction *kedvenctorol = nullptr;
    QAction *N3 = nullptr;
    QAction *kedvencosszestorol = nullptr;

    // The twelve tile pictures: slot k filled 2(k-1), empty 2(k-1)+1,
    // mouse over a filled tile 8+(k-1).
    QList<QPixmap> IMGCollection;

    QLabel *tile(int k) const;
    QLabel *nameLabel(int k) const;
    // The IMGCollection index that tile k shows.
    int tilePicture(int k) const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenu();
    void setTilePicture(int k, int index);
    static int tagOf(QObject *sender);
    // A text that names a list entry but for letter case, in the list's
    // spelling; any other text as it is.
    QString listSpelling(const QString &text) const;

    Shell &m_shell;
    QObject *m_pressedTile = nullptr;
};

} // namespace nimbora
