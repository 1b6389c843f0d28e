#pragma once
// A label that shows a picture as it is, also while its window is disabled.
// A plain label draws its picture through the style's disabled look then
// (paled, greyed): the widget is disabled while a dialog or the about screen
// is open, and must not change its look while the user previews the
// opacity and the theme in the options dialog.
#include <QLabel>

namespace nimbora {

class PictureLabel : public QLabel {
    Q_OBJECT
public:
    explicit PictureLabel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace nimbora
