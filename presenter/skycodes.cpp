#include "skycodes.h"

namespace nimbora {

namespace {

const QString Placeholder = QStringLiteral("Nimbora+");

// Code, picture index (the same in both themes' collections), description.
// Night codes (300 and up) share the day picture where the portal draws none.
constexpr SkyCode SkyCodes[] = {
    {10, 1, "Derült"},
    {11, 2, "Párás"},
    {21, 3, "Gyengén felhős"},
    {22, 4, "Közepesen felhős"},
    {23, 5, "Erősen felhős"},
    {30, 6, "Borult"},
    {41, 7, "Szitálás"},
    {42, 8, "Gyenge eső"},
    {43, 8, "Eső"},
    {51, 9, "Havas eső"},
    {52, 10, "Ónos eső"},
    {61, 11, "Hószállíngózás"},
    {62, 12, "Havazás"},
    {63, 13, "Erős havazás"},
    {64, 14, "Hófúvás"},
    {65, 14, "Hófúvás"},
    {81, 15, "Zápor"},
    {83, 16, "Hózápor"},
    {88, 17, "Jégeső"},
    {90, 18, "Zivatar"},
    {92, 19, "Villámlás"},
    {99, 20, "Jégzivatar"},
    {100, 21, "Ködös"},
    {310, 22, "Derült"},
    {321, 23, "Gyengén felhős"},
    {322, 24, "Közepesen felhős"},
    {323, 25, "Erősen felhős"},
    {330, 6, "Borult"},
    {343, 8, "Eső"},
    {362, 26, "Hózápor"},
    {381, 27, "Zápor"},
    {383, 11, "Havazás"},
};

} // namespace

const SkyCode *findSkyCode(int code)
{
    for (const SkyCode &row : SkyCodes)
        if (row.code == code)
            return &row;
    return nullptr;
}

SkyLook skyLook(int code, int theme)
{
    if (const SkyCode *row = findSkyCode(code)) {
        const Collection collection = theme == 2 ? Collection::PngCollectionNimboraNew
                                                 : Collection::PngCollectionNimbora;
        const QString description = QString::fromUtf8(row->description);
        return {{collection, row->pictureIndex}, description, description};
    }
    // Only the first theme has a placeholder picture worth showing; its
    // hint names the program and the description stays empty.
    return {{Collection::PngCollectionNimbora, 0}, Placeholder, QString()};
}

} // namespace nimbora
