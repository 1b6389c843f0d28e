#pragma once
// A web without sockets: answers by address path, and a log of every
// request in order. An address with no answer is unreachable. Answers wait
// until the test hands them over (settle, deliverNext), as a real transport
// answers later through the event loop; a held path keeps its answers back
// until it is released, as a hanging server would.
#include "common/transport.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <functional>

namespace nimbora::testing {

class ScriptedTransport : public Transport {
public:
    struct Answer {
        bool reachable = true; // the probe's 200; false: refused or another status
        QByteArray body;
    };
    enum class Kind { Probe, Download };
    struct Request {
        Kind kind;
        QString path; // the address's path, without host, query or fragment
        QString url;  // the whole address
        bool operator==(const Request &o) const { return kind == o.kind && path == o.path; }
    };

    void check(const QString &url, std::function<void(bool)> done) override;
    void download(const QString &url, std::function<void(QByteArray)> done) override;
    void abandon() override;

    void setAnswer(const QString &path, Answer answer) { m_answers.insert(path, std::move(answer)); }
    void setUnreachable(const QString &path) { m_answers.insert(path, {false, {}}); }

    // Answers for this path wait until it is released.
    void hold(const QString &path) { m_held.insert(path); }
    void release(const QString &path) { m_held.remove(path); }

    // Hands over the oldest answer not held back, as it stands now; false
    // when there is none.
    bool deliverNext();
    // Hands over answers until none is left that is not held back.
    void settle();
    // Requests made and not answered yet.
    int pending() const { return int(m_pending.size()); }
    bool abandoned() const { return m_abandoned; }

    QList<Request> requests;
    // Called at each request, when it is made.
    std::function<void(const Request &)> onRequest;

    static QString pathOf(const QString &url);

private:
    struct Pending {
        Request request;
        std::function<void(bool)> checked;
        std::function<void(QByteArray)> received;
    };
    void record(Pending pending);

    QHash<QString, Answer> m_answers;
    QSet<QString> m_held;
    QList<Pending> m_pending;
    bool m_abandoned = false;
};

} // namespace nimbora::testing
