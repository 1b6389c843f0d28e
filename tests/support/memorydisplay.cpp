/*
 * Sets up the in-memory display with the window's starting visibility, the refresh label's text
 * and hint, and the tray hint. Balloons and messages are logged in call order for tests to
 * inspect.
 */
#include "tests/support/memorydisplay.h"

namespace nimbora {

MemoryDisplay::MemoryDisplay()
{
    // The window's design state.
    for (Element e : {Element::LabelVaros, Element::LabelHom, Element::ImageNimbora, Element::LabelNimbora,
                      Element::LabelFrissitve, Element::ImageHoldFazis})
        m_shown[e] = true;
    for (Element e : {Element::ImageAlertHom, Element::LabelNapkelte, Element::LabelNapnyugta, Element::LabelHoldkelte,
                      Element::LabelHoldnyugta})
        m_shown[e] = false;
    m_text[Element::LabelFrissitve] = QStringLiteral("frissítve");
    m_hint[Element::LabelFrissitve] = QStringLiteral("Adatok frissítve ekkor");
    m_trayHint = QStringLiteral("Nimbora+");
}

void MemoryDisplay::showBalloon(const QString &text, int timeoutMs)
{
    balloons.append(text);
    balloonTimeouts.append(timeoutMs);
}

void MemoryDisplay::showMessage(const QString &text)
{
    messages.append(text);
    // The hook runs after the text is logged, so it already sees this message in the list.
    if (onMessage)
        onMessage();
}

} // namespace nimbora
