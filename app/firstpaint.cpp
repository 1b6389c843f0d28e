// For the start-up benchmark: with NIMBORA_MARK_FIRST_PAINT set to a
// window's object name, the program writes "first-paint <ns>" (the
// monotonic clock) to stderr once that window's first frame has been
// painted and handed to the window system. Without the variable nothing
// is installed. The bare Qt baseline links the same file, so both are
// timed the same way.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

class FirstPaintMarker : public QObject {
public:
    explicit FirstPaintMarker(QString windowName)
        : m_windowName(std::move(windowName))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()
            && watched->objectName() == m_windowName) {
            qApp->removeEventFilter(this);
            // The window's children and the flush to the window system
            // follow the window's own paint event in the same pass; the
            // zero timer fires once that pass is over.
            QTimer::singleShot(0, [] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::fprintf(stderr, "first-paint %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
                std::fflush(stderr);
            });
        }
        return false;
    }

private:
    QString m_windowName;
};

void installFirstPaintMarker()
{
    const QString name = qEnvironmentVariable("NIMBORA_MARK_FIRST_PAINT");
    if (name.isEmpty())
        return;
    qApp->installEventFilter(new FirstPaintMarker(name));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstPaintMarker)
