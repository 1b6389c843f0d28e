#include "options/toptions.h"

#include "common/errorreport.h"
#include "common/programstate.h"
#include "common/shell.h"
#include "desktop/fonts.h"
#include "pictures/pictures.h"
#include "desktop/dialogplacement.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <cstdlib>

namespace nimbora {

QString transparencyPercentText(int t)
{
    // A stored value is read without a range check, so 100 t needs more
    // than an int. Division truncates towards zero: rounding to the nearest
    // is done on the magnitude (100 t / 255 never falls on a half).
    const qint64 hundredfold = 100 * qint64(t);
    const qint64 magnitude = (std::abs(hundredfold) + 127) / 255;
    return QString::number(hundredfold < 0 ? -magnitude : magnitude) + QLatin1Char('%');
}

TOptions::TOptions(Shell &shell)
    : QWidget(nullptr)
    , m_shell(shell)
{
    setObjectName(QStringLiteral("Options"));
    setWindowTitle(QStringLiteral("Beállítások"));
    makeFixedDialogWindow(this, 202, 130);
    setFont(dialogTextFont());
    buildControls();
}

void TOptions::buildControls()
{
    ImageBackground = new QLabel(this);
    ImageBackground->setObjectName(QStringLiteral("ImageBackground"));
    // The place list's larger picture, from its top-left corner, cut off at
    // the edges.
    ImageBackground->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ImageBackground->setPixmap(loadPicture(dialogBackgroundPicturePath(), devicePixelRatioF()));
    ImageBackground->setGeometry(0, 0, 202, 130);

    Label1 = new QLabel(QStringLiteral("Főablak átlátszóság"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(24, 9, 110, 15);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    LabelTrans = new QLabel(QStringLiteral("LabelTransp"), this);
    LabelTrans->setObjectName(QStringLiteral("LabelTrans"));
    LabelTrans->setGeometry(159, 26, 35, 15);
    LabelTrans->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(136, 87, 58, 33);
    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });

    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setAccessibleName(Label1->text());
    TrackBar1->setGeometry(8, 24, 150, 25);
    TrackBar1->setRange(MinOpacity, MaxOpacity);
    TrackBar1->setValue(1);
    TrackBar1->setTickInterval(26);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    // A track bar's arrow keys move by one and its page keys by two.
    TrackBar1->setSingleStep(1);
    TrackBar1->setPageStep(2);
    // valueChanged comes after the clamp and only for a real change, from
    // the program and from the user alike.
    connect(TrackBar1, &QSlider::valueChanged, this, [this] { guarded([this] { TrackBar1Change(); }); });

    RadioGroup1 = new QGroupBox(QStringLiteral("Widget téma"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(8, 55, 113, 65);

    // The buttons stand on the dialog itself, over the frame; being the
    // dialog's only radio buttons they exclude each other.
    RButton1 = new QRadioButton(QStringLiteral("Normál téma"), this);
    RButton1->setObjectName(QStringLiteral("RButton1"));
    RButton1->setGeometry(21, 72, 92, 17);
    RButton1->setChecked(true);
    RButton2 = new QRadioButton(QStringLiteral("Szebb téma"), this);
    RButton2->setObjectName(QStringLiteral("RButton2"));
    RButton2->setGeometry(21, 95, 92, 17);
    // Selecting a button, by the user or by the program, runs its handler.
    connect(RButton1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            guarded([this] { RButton1Click(); });
    });
    connect(RButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            guarded([this] { RButton2Click(); });
    });

    setTabOrder(Button1, TrackBar1);
    setTabOrder(TrackBar1, RButton1);
    setTabOrder(RButton1, RButton2);
    Button1->setFocus();
}

void TOptions::open()
{
    ProgramState &state = m_shell.state();
    if (state.Theme == 1)
        RButton1->setChecked(true);
    else if (state.Theme == 2)
        RButton2->setChecked(true);
    TrackBar1->setValue(state.Transparency); // clamps; changes run TrackBar1Change
    LabelTrans->setText(transparencyPercentText(state.Transparency));
    showCentred(this);
    m_shell.setMainEnabled(false);
}

void TOptions::TrackBar1Change()
{
    ProgramState &state = m_shell.state();
    state.Transparency = TrackBar1->value();
    LabelTrans->setText(transparencyPercentText(state.Transparency));
    m_shell.setMainOpacity(TrackBar1->value());
}

void TOptions::RButton1Click() { m_shell.state().Theme = 1; }

void TOptions::RButton2Click() { m_shell.state().Theme = 2; }

void TOptions::Button1Click()
{
    ProgramState &state = m_shell.state();
    if (RButton1->isChecked())
        state.Theme = 1;
    if (RButton2->isChecked())
        state.Theme = 2;
    m_shell.saveSettings();
    // Twice, as the theme's first refresh may have run before the widget
    // was enabled again; the second waits for the first.
    m_shell.refreshNow();
    m_shell.setMainEnabled(true);
    hide();
    m_shell.refreshNow();
}

void TOptions::FormClose() { m_shell.setMainEnabled(true); }

void TOptions::closeEvent(QCloseEvent *event)
{
    guarded([this] { FormClose(); });
    event->accept(); // hidden; the program then destroys it
}

void TOptions::keyPressEvent(QKeyEvent *event)
{
    // Keys that the controls leave alone: Enter confirms as OK does, Escape
    // closes as the window's close button does.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: Button1->click(); return;
    case Qt::Key_Escape: close(); return;
    default: QWidget::keyPressEvent(event);
    }
}

} // namespace nimbora
