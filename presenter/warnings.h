#pragma once
// Cold and hot warnings next to the temperature.
#include <QString>

namespace nimbora {

struct WarningBand {
    enum class Kind { None, Cold, Hot };
    int pictureIndex; // -1: picture hidden
    QString hint;     // "Figyelem!" CR second line, or empty
    Kind kind = Kind::None;
};

// The band of a temperature; bounds as the table gives them.
WarningBand warningBandFor(double t);

} // namespace nimbora
