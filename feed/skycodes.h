#pragma once
// Sky codes to pictures and Hungarian descriptions.
#include "common/context.h"
#include <QString>

namespace nimbora {

struct SkyCode {
    int code;
    int pictureIndex;
    const char *description; // UTF-8
};

// The known codes; nullptr for 0 and any code not in the table.
const SkyCode *findSkyCode(int code);

void ShowSkyCode(Context &ctx, const QString &codeText);

} // namespace nimbora
