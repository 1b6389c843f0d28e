/*
 * Maps the four labels LabelNapkelte, LabelNapnyugta, LabelHoldkelte and LabelHoldnyugta to fixed
 * hint texts.
 */
#include "display.h"

namespace nimbora {

QString timeLabelHint(Element e)
{
    switch (e) {
    case Element::LabelNapkelte: return QStringLiteral("A napkelte időpontja");
    case Element::LabelNapnyugta: return QStringLiteral("A napnyugta időpontja");
    case Element::LabelHoldkelte: return QStringLiteral("A holdkelte időpontja");
    case Element::LabelHoldnyugta: return QStringLiteral("A holdnyugta időpontja");
    // Any other element gets an empty text instead of a hint.
    default: return {};
    }
}

} // namespace nimbora
