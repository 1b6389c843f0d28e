#include "scriptedtransport.h"

#include <QUrl>

namespace nimbora::testing {

QString ScriptedTransport::pathOf(const QString &url) { return QUrl(url, QUrl::TolerantMode).path(); }

bool ScriptedTransport::check(const QString &url)
{
    const Request r{Kind::Probe, pathOf(url), url};
    requests.append(r);
    if (onRequest)
        onRequest(r);
    const auto it = m_answers.constFind(r.path);
    return it != m_answers.constEnd() && it->reachable;
}

QByteArray ScriptedTransport::download(const QString &url)
{
    const Request r{Kind::Download, pathOf(url), url};
    requests.append(r);
    if (onRequest)
        onRequest(r);
    return m_answers.value(r.path).body;
}

} // namespace nimbora::testing
