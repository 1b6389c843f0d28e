#include "program.h"

#include "options/toptions.h"
#include "placelist/tvarosok.h"
#include "splash/tsplashscreen.h"
#include "widget/form1.h"

#include <QEvent>
#include <QThreadPool>
#include <QTimer>

#include <malloc.h>

namespace nimbora {

Program::Program(const Services &services)
    : m_splash(std::make_unique<TSplashScreen>())
    , m_form(std::make_unique<TForm1>(services.platform, services.clock, services.transport, services.store,
                                      m_splash.get()))
{
    // Qt's raster painter hands the drawing of a tall picture (ours are 120
    // lines high) to the global thread pool, whose idle workers would end
    // 30 s later: a wake-up between two refreshes of a widget that is
    // otherwise asleep. Kept, the workers sleep until the next repaint.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    // It splits such a picture in two and waits for both halves, so a
    // second worker gains nothing on a picture this small, yet keeps a
    // stack and a heap arena of its own all day.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    m_splash->setMainWindow(m_form.get());
    m_form->setDialogOpeners([this] { places().open(); }, [this] { options().open(); });
}

// Neither dialog changes anything before it opens (each reads the program's
// state when it opens), so building one late is not seen from outside; the
// built one keeps its controls' state between openings as before.
TOptions &Program::options()
{
    if (!m_options)
        m_options = std::make_unique<TOptions>(*m_form);
    return *m_options;
}

Tvarosok &Program::places()
{
    if (!m_places)
        m_places = std::make_unique<Tvarosok>(*m_form);
    return *m_places;
}

Program::~Program()
{
    // The dialogs talk to the window; they go first.
    m_places.reset();
    m_options.reset();
    m_form.reset();
}

namespace {

// The start (fonts, the settings, the first downloads and pictures) frees
// most of what it allocates, in between what stays: once the widget's first
// frame is out, the free pages go back to the system, once. A refresh
// allocates less than the start and does not take them back.
class ReleaseAfterFirstPaint final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The children and the flush follow in the same pass.
            QTimer::singleShot(0, this, [this] {
                malloc_trim(0);
                deleteLater();
            });
        }
        return false;
    }
};

} // namespace

void Program::start()
{
    m_splash->show();
    m_splash->paintAtOnce(); // the event loop does not run until the start has ended
    m_form->start();
    m_splash->hide();
    m_form->installEventFilter(new ReleaseAfterFirstPaint(m_form.get()));
    m_form->show();
}

} // namespace nimbora
