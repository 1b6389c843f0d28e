/*
 * Holds each element's text, hint, visibility and picture in a hash, plus the tray hint and
 * sun-and-moon flag; every setter goes through one update template, which emits changed only when
 * the stored value actually differs.
 */
#include "widgetmodel.h"

namespace nimbora {

WidgetModel::WidgetModel(QObject *parent)
    : QObject(parent)
{
    // These five start hidden; any other element is shown, the ElementState default.
    for (Element e : {Element::ImageAlertHom, Element::LabelNapkelte, Element::LabelNapnyugta, Element::LabelHoldkelte,
                      Element::LabelHoldnyugta})
        m_elements[e].shown = false;
    for (Element e : TimeLabels)
        m_elements[e].hint = timeLabelHint(e);
    m_elements[Element::LabelFrissitve].text = QStringLiteral("frissítve");
    m_elements[Element::LabelFrissitve].hint = QStringLiteral("Adatok frissítve ekkor");
    m_trayHint = QStringLiteral("Nimbora+");
}

template <typename T> void WidgetModel::update(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    emit changed();
}

void WidgetModel::setText(Element e, const QString &text) { update(m_elements[e].text, text); }
void WidgetModel::setHint(Element e, const QString &hint) { update(m_elements[e].hint, hint); }
void WidgetModel::setShown(Element e, bool shown) { update(m_elements[e].shown, shown); }
void WidgetModel::setPicture(Element e, PictureRef picture) { update(m_elements[e].picture, picture); }
void WidgetModel::setTrayHint(const QString &hint) { update(m_trayHint, hint); }
void WidgetModel::setSunMoonShown(bool shown)
{
    update(m_sunMoonShown, shown);
    // Each label that flips emits changed on its own, so one switch can emit several times.
    for (Element e : TimeLabels)
        setShown(e, shown);
}

} // namespace nimbora
