#pragma once
// The program's way to the web: CheckUrl and DownloadUrl over libcurl, one
// request after another on a thread of its own. Answers come back on the
// event loop of the thread that made the transport.
#include "common/transport.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace nimbora {

class CurlTransport : public QObject, public Transport {
    Q_OBJECT
public:
    CurlTransport();
    // Abandons whatever is under way: a transfer ends within about a second
    // and no answer is delivered.
    ~CurlTransport() override;

    void check(const QString &url, std::function<void(bool)> done) override;
    void download(const QString &url, std::function<void(QByteArray)> done) override;

    // Ends the transfer under way within about a second, also while a
    // server hangs.
    void abandon() override;

private:
    struct Job {
        QString url;
        std::function<void(bool)> checked;        // a probe
        std::function<void(QByteArray)> received; // a download
    };
    void enqueue(Job job);
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::atomic<bool> m_abandon{false};
    std::thread m_worker;
};

} // namespace nimbora
