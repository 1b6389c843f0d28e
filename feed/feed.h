#pragma once
// The portal's per-place feed: address, fetch and reading.
#include "common/context.h"
#include <QString>

namespace nimbora {

QString VarosToUrl(const QString &name);

// FeedUrlPrefix followed by VarosToUrl(varos), built afresh at every use.
QString feedAddress(const QString &varos);

void DownloadWeather(Context &ctx, const QString &url);
void ParseWeather(Context &ctx);

} // namespace nimbora
