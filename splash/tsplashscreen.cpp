#include "tsplashscreen.h"

#include "desktop/dialogplacement.h"
#include "desktop/fonts.h"
#include "desktop/glowlabel.h"
#include "desktop/windowing.h"
#include "pictures/pictures.h"

#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace nimbora {

namespace {

const QRgb ColourKey = qRgb(255, 255, 255);
const char *const ClickHint = "Kattintásra bezárja ezt az ablakot";

GlowLabel *makeLabel(QWidget *parent, const char *name, const QString &text, QRect box, const QFont &font)
{
    auto *l = new GlowLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(font);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    l->setGlowSize(1);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setGeometry(box);
    l->setText(text);
    return l;
}

} // namespace

TSplashScreen::TSplashScreen(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashScreen"));
    setWindowTitle(QStringLiteral("SplashScreen"));
    setFixedSize(236, 120);
    setFont(calibriFont(13, false));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(ColourKey));
    setPalette(pal);
    setAutoFillBackground(true);
    // Like every window of the program: no taskbar button of its own, and
    // back at once should a window manager iconify it (the widget waits for
    // it, disabled).
    keepAsProgramWindow(this);

    ImageBack = new QLabel(this);
    ImageBack->setObjectName(QStringLiteral("ImageBack"));
    showLogo();
    ImageBack->setGeometry(QRect(QPoint(0, 0), ImageBack->pixmap().deviceIndependentSize().toSize()));

    LabelVersion = makeLabel(this, "LabelVersion", QStringLiteral("ver.: " NIMBORA_VERSION), QRect(0, 86, 236, 17),
                             calibriFont(15, true));
    LabelStartCount = makeLabel(this, "LabelStartCount", QStringLiteral("indítások száma: "), QRect(0, 103, 236, 17),
                                calibriFont(13, false));
    LabelStartCount->hide();

    for (QWidget *element : {static_cast<QWidget *>(ImageBack), static_cast<QWidget *>(LabelVersion),
                             static_cast<QWidget *>(LabelStartCount)}) {
        element->setToolTip(QString::fromUtf8(ClickHint));
        element->installEventFilter(this);
    }
}

void TSplashScreen::setMainWindow(QWidget *window)
{
    m_mainWindow = window;
    if (window)
        keepAbove(this, window);
}

void TSplashScreen::showLogo() { ImageBack->setPixmap(loadPicture(logoPicturePath(), devicePixelRatioF())); }

void TSplashScreen::ImageBackClick()
{
    if (m_enableMainWindow)
        m_enableMainWindow();
    else if (m_mainWindow)
        m_mainWindow->setEnabled(true);
    hide();
}

void TSplashScreen::setVisible(bool visible)
{
    const bool wasVisible = isVisible();
    QWidget::setVisible(visible);
    m_activateWhenMapped = false;
    if (!visible)
        return;
    // Active, so that Enter and Escape reach it. A screen just shown is
    // activated once the toolkit has seen it mapped, not before: an earlier
    // request is kept by the toolkit and sent when the map is reported, even
    // when the screen has been hidden again meanwhile (a start that ends a
    // moment after the splash came up), and the echo of that request makes
    // the toolkit take the hidden screen for the active window, so that the
    // widget shown next never gets a key.
    if (wasVisible) {
        bringBack(this);
        return;
    }
    m_activateWhenMapped = true;
    if (!m_watchingMap) {
        m_watchingMap = true;
        windowHandle()->installEventFilter(this);
    }
}

void TSplashScreen::keyPressEvent(QKeyEvent *event)
{
    // Enter and Escape close it as a click does.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: ImageBackClick(); return;
    default: QWidget::keyPressEvent(event);
    }
}

bool TSplashScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle()) {
        if (event->type() == QEvent::Expose && m_activateWhenMapped && isVisible() && windowHandle()->isExposed()) {
            m_activateWhenMapped = false;
            activateWindow();
        }
        return QWidget::eventFilter(watched, event);
    }
    // A click: the left button pressed and released on the same element,
    // the release inside it.
    if (event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton)
            m_pressed = watched;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton) {
            const bool click = m_pressed == watched
                            && static_cast<QWidget *>(watched)->rect().contains(me->position().toPoint());
            m_pressed = nullptr;
            if (click) {
                ImageBackClick();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TSplashScreen::showEvent(QShowEvent *event)
{
    // Centred in the work area once; later showings keep the place. The
    // show event comes before the window is mapped, so neither the place
    // nor the shape is seen changing.
    if (!m_placed) {
        m_placed = true;
        const QScreen *s = screen();
        const QRect area = s ? s->availableGeometry() : QRect(QPoint(0, 0), size());
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    // The logo is let go while hidden (see hideEvent); a picture put in
    // its place meanwhile stays.
    if (ImageBack->pixmap().isNull())
        showLogo();
    cutToColourKey();
    QWidget::showEvent(event);
}

void TSplashScreen::hideEvent(QHideEvent *event)
{
    // After the start the screen stays hidden until the about item asks for
    // it, often never: its decoded logo (113 KB) need not sit in memory
    // all day meanwhile.
    if (!event->spontaneous())
        ImageBack->clear();
    QWidget::hideEvent(event);
}

void TSplashScreen::cutToColourKey()
{
    // The colour key: whatever is drawn in exactly the key colour is cut
    // away, in practice the logo's transparent corners over the white
    // background.
    const qreal dpr = devicePixelRatioF();
    QImage drawn((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32);
    drawn.setDevicePixelRatio(dpr);
    drawn.fill(ColourKey);
    render(&drawn, QPoint(), QRegion(rect()), DrawWindowBackground | DrawChildren | IgnoreMask);
    applyShapeFromColourKey(this, drawn, ColourKey);
}

} // namespace nimbora
