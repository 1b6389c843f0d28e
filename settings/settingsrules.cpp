#include "settings.h"
#include "common/convert.h"
#include "common/errors.h"

#include <algorithm>

namespace nimbora {

// The sums are taken in 64 bits: a hand-edited position near the int limit
// must not wrap round and pass as on the desktop.
int repairLeft(int left, int width, int desktopWidth)
{
    if (qint64(left) + width > desktopWidth)
        left = desktopWidth - width;
    if (left < 0)
        left = 0;
    return left;
}

int repairTop(int top, int height, int workAreaBottom)
{
    if (qint64(top) + height > workAreaBottom)
        top = workAreaBottom - height;
    if (top < 0)
        top = 0;
    return top;
}

QPoint repairOffMonitors(QPoint topLeft, QSize size, const QList<QRect> &monitors, const QRect &primaryWorkArea)
{
    const QRect window(topLeft, size);
    if (monitors.isEmpty()
        || std::any_of(monitors.begin(), monitors.end(), [&](const QRect &m) { return m.intersects(window); }))
        return topLeft;
    return QPoint(primaryWorkArea.x() + primaryWorkArea.width() - size.width(), primaryWorkArea.y());
}

int repairTheme(int theme) { return theme < 1 || theme > 2 ? 1 : theme; }

int storedInt(const QString &name, const QString &text)
{
    try {
        return StrToInt(text);
    } catch (const ConvertError &e) {
        // The conversion's own message quotes the whole text too.
        const QString quoted = quotedValue(text);
        throw SettingsError(
            QStringLiteral("Érvénytelen beállítás: %1 = '%2' (%3)")
                .arg(name, quoted, quoted != text ? QString(e.message()).replace(text, quoted) : e.message()));
    }
}

QString quotedValue(const QString &text)
{
    constexpr qsizetype Shown = 200;
    if (text.size() <= Shown)
        return text;
    // Never half of a character beyond the basic plane.
    const qsizetype cut = text.at(Shown - 1).isHighSurrogate() ? Shown - 1 : Shown;
    return text.first(cut) + QChar(0x2026);
}

NapHoldMenu napHoldMenu(const std::optional<QString> &text)
{
    if (text == QStringLiteral("true"))
        return NapHoldMenu::Show;
    if (text == QStringLiteral("false"))
        return NapHoldMenu::Hide;
    return NapHoldMenu::Leave;
}

QString napHoldMenuText(bool checked) { return checked ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace nimbora
