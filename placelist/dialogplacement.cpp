/*
 * Turns a widget into a fixed-size dialog window with only a title and close button, and places
 * it, frame included, in the middle of the primary screen. showCentred centres it before showing,
 * centres again if showing changed the frame's size, then brings it to the front.
 */
#include "placelist/dialogplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace nimbora {

void makeFixedDialogWindow(QWidget *window, int clientWidth, int clientHeight)
{
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint);
    window->setFixedSize(clientWidth, clientHeight);
    window->setAttribute(Qt::WA_QuitOnClose, false);
}

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // pos() and move() work on the frame's corner.
    const QSize outer = window->frameGeometry().size();
    // With a 1920 x 1080 screen at 0,0 and a 344 x 166 frame, the corner goes to 788, 457.
    window->move(area.left() + (area.width() - outer.width()) / 2,
                 area.top() + (area.height() - outer.height()) / 2);
}

void showCentred(QWidget *window)
{
    centreOnScreen(window);
    const QSize guessed = window->frameGeometry().size();
    window->show();
    if (window->frameGeometry().size() != guessed)
        centreOnScreen(window);
    window->raise();
    window->activateWindow();
}

} // namespace nimbora
