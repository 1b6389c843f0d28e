#pragma once
// The options dialog: the main window's idle opacity on a slider, previewed
// at once, and the icon theme. The program builds it for each opening and
// destroys it once closed; opening shows it and disables the main window,
// OK and closing enable it again (no modal loop).
#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace nimbora {

class Shell;

// The opacity t as a whole percentage with "%": 100 t / 255 rounded to the
// nearest, for any stored t (a hand-edited one may lie far outside
// 1 ... 255, below zero too).
QString transparencyPercentText(int t);

class TOptions : public QWidget {
    Q_OBJECT
public:
    // A window of its own, without a parent: disabling the main window must
    // not disable the dialog.
    explicit TOptions(Shell &shell);

    // The main window's OptionBeallitasokClick.
    void open();

    // Handlers.
    void Button1Click();
    void FormClose();
    void RButton1Click();
    void RButton2Click();
    void TrackBar1Change();

    // Controls, bottom of the stacking order first.
    QLabel *ImageBackground = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *LabelTrans = nullptr;
    QPushButton *Button1 = nullptr;
    QSlider *TrackBar1 = nullptr;
    QGroupBox *RadioGroup1 = nullptr;
    QRadioButton *RButton1 = nullptr;
    QRadioButton *RButton2 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();

    Shell &m_shell;
};

} // namespace nimbora
