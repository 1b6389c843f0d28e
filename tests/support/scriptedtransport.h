#pragma once
// A web without sockets: answers by address path, and a log of every
// request in order. An address with no answer is unreachable.
#include "common/transport.h"

#include <QHash>
#include <QList>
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

    bool check(const QString &url) override;
    QByteArray download(const QString &url) override;

    void setAnswer(const QString &path, Answer answer) { m_answers.insert(path, std::move(answer)); }
    void setUnreachable(const QString &path) { m_answers.insert(path, {false, {}}); }

    QList<Request> requests;
    // Called at each request, before it is answered.
    std::function<void(const Request &)> onRequest;

    static QString pathOf(const QString &url);

private:
    QHash<QString, Answer> m_answers;
};

} // namespace nimbora::testing
