#pragma once
// The about screen: the logo, the version and the number of starts. It
// shows as the splash while the widget starts and again from the menu's
// "Névjegy"; a click anywhere on it, Enter or Escape closes it and gives the
// main window its input back.
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;

namespace nimbora {

class GlowLabel;

class TSplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit TSplashScreen(QWidget *parent = nullptr);

    // The elements, in drawing order. The start sequence writes the start
    // count into LabelStartCount and makes it visible.
    QLabel *ImageBack = nullptr;
    GlowLabel *LabelVersion = nullptr;
    GlowLabel *LabelStartCount = nullptr;

    // The window that a click enables again. A function, when set, is
    // called instead (for a main window that is enabled in its own way).
    // The widget: the about screen stays above it.
    void setMainWindow(QWidget *window);
    void setMainWindowEnabler(std::function<void()> enable) { m_enableMainWindow = std::move(enable); }

    // A click on any element.
    void ImageBackClick();

    // Showing an already shown screen brings it back (should a window
    // manager have iconified it) and to the front.
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void cutToColourKey();
    void showLogo();

    QPointer<QWidget> m_mainWindow;
    std::function<void()> m_enableMainWindow;
    QObject *m_pressed = nullptr;
    bool m_placed = false;
    bool m_activateWhenMapped = false;
    bool m_watchingMap = false;
};

} // namespace nimbora
