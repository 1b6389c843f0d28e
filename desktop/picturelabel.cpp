#include "picturelabel.h"

#include <QPainter>
#include <QStyle>

namespace nimbora {

PictureLabel::PictureLabel(QWidget *parent)
    : QLabel(parent)
{
}

void PictureLabel::paintEvent(QPaintEvent *event)
{
    const QPixmap shown = pixmap();
    if (shown.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    // What QLabel does for a picture, less the disabled look.
    QPainter painter(this);
    style()->drawItemPixmap(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()), shown);
}

} // namespace nimbora
