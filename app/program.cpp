#include "program.h"

#include "options/toptions.h"
#include "placelist/tvarosok.h"
#include "splash/tsplashscreen.h"
#include "widget/form1.h"

namespace nimbora {

Program::Program(const Services &services)
    : m_splash(std::make_unique<TSplashScreen>())
    , m_form(std::make_unique<TForm1>(services.platform, services.clock, services.transport, services.store,
                                      m_splash.get()))
    , m_options(std::make_unique<TOptions>(*m_form))
    , m_places(std::make_unique<Tvarosok>(*m_form))
{
    m_splash->setMainWindow(m_form.get());
    m_form->setDialogOpeners([this] { m_places->open(); }, [this] { m_options->open(); });
}

Program::~Program()
{
    // The dialogs talk to the window; they go first.
    m_places.reset();
    m_options.reset();
    m_form.reset();
}

void Program::start()
{
    m_splash->show();
    m_splash->paintAtOnce(); // the event loop does not run until the start has ended
    m_form->start();
    m_splash->hide();
    m_form->show();
}

} // namespace nimbora
