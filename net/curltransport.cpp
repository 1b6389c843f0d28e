/*
 * Runs probes and downloads one at a time on a worker thread started by the constructor. One mutex
 * and condition variable guard the queue and the stop flag. Abandoning clears the queue and sets
 * an atomic flag that the transfers poll. Answers go back to this object's thread as queued calls.
 */
#include "curltransport.h"

#include "http.h"

#include <QMetaObject>

namespace nimbora {

CurlTransport::CurlTransport()
    : m_worker([this] { run(); })
{
}

CurlTransport::~CurlTransport()
{
    // Abandoning first ends the transfer under way, so the join below does not wait out a whole
    // request.
    abandon();
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

void CurlTransport::check(const QString &url, std::function<void(bool)> done) { enqueue({url, std::move(done), {}}); }

void CurlTransport::download(const QString &url, std::function<void(QByteArray)> done)
{
    enqueue({url, {}, std::move(done)});
}

void CurlTransport::abandon()
{
    std::lock_guard lock(m_mutex);
    // The flag is never reset, so every later enqueue is refused for the object's life.
    m_abandon = true;
    m_jobs.clear();
}

void CurlTransport::enqueue(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        // The program is quitting: nothing more goes out.
        if (m_abandon)
            return;
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void CurlTransport::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            // The worker returns as soon as it is stopping, even with jobs still queued.
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // The answer is handed to this object's thread; once the object is
        // gone Qt drops it. An abandoned answer is never handed over.
        if (job.checked) {
            const bool reachable = CheckUrl(job.url, &m_abandon);
            // The flag is checked again after the transfer, because it may have been set while the
            // transfer ran.
            if (!m_abandon)
                QMetaObject::invokeMethod(
                    this, [done = std::move(job.checked), reachable] { done(reachable); }, Qt::QueuedConnection);
        } else {
            QByteArray body = DownloadUrl(job.url, &m_abandon);
            if (!m_abandon)
                QMetaObject::invokeMethod(
                    this, [done = std::move(job.received), body = std::move(body)] { done(body); },
                    Qt::QueuedConnection);
        }
    }
}

} // namespace nimbora
