/*
 * Queues each probe or download with its callback instead of answering at once. deliverNext and
 * settle later hand the answers out oldest first, looked up by address path and skipping held
 * paths. After abandon() the queue is emptied, and new requests are neither logged nor queued.
 */
#include "scriptedtransport.h"

#include <QUrl>

#include <stdexcept>

namespace nimbora::testing {

QString ScriptedTransport::pathOf(const QString &url) { return QUrl(url, QUrl::TolerantMode).path(); }

void ScriptedTransport::record(Pending pending)
{
    if (m_abandoned)
        return;
    requests.append(pending.request);
    if (onRequest)
        onRequest(pending.request);
    m_pending.append(std::move(pending));
}

void ScriptedTransport::check(const QString &url, std::function<void(bool)> done)
{
    record({{Kind::Probe, pathOf(url), url}, std::move(done), {}});
}

void ScriptedTransport::download(const QString &url, std::function<void(QByteArray)> done)
{
    record({{Kind::Download, pathOf(url), url}, {}, std::move(done)});
}

void ScriptedTransport::abandon()
{
    m_abandoned = true;
    m_pending.clear();
}

bool ScriptedTransport::deliverNext()
{
    for (qsizetype i = 0; i < m_pending.size(); ++i) {
        if (m_held.contains(m_pending.at(i).request.path))
            continue;
        // Taken out before its callback runs, so a callback that makes new requests queues them
        // behind the rest and this one is not answered twice.
        const Pending p = m_pending.takeAt(i);
        const auto it = m_answers.constFind(p.request.path);
        // With no answer for the path, a probe gets false and a download an empty body.
        if (p.checked)
            p.checked(it != m_answers.constEnd() && it->reachable);
        else
            p.received(it != m_answers.constEnd() ? it->body : QByteArray());
        return true;
    }
    return false;
}

void ScriptedTransport::settle()
{
    // A sequence makes a handful of requests; thousands mean one that never
    // ends.
    for (int handed = 0; deliverNext(); ++handed)
        if (handed > 10000)
            throw std::runtime_error("the requests never end");
}

} // namespace nimbora::testing
