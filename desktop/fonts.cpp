#include "fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace nimbora {

namespace {

const char *const TahomaFiles[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
};

QFont makeFont(const QStringList &families, int pixelHeight, bool bold)
{
    QFont f;
    f.setFamilies(families);
    // Also sets the style strategy (to the default): a control with one of
    // these fonts does not take the dialogs' unshaped text from its window.
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(qMax(1, pixelHeight));
    f.setBold(bold);
    return f;
}

} // namespace

void loadWidgetFonts()
{
    // The font database needs the application object.
    static bool loaded = false;
    if (loaded || !qGuiApp)
        return;
    loaded = true;
    for (const char *path : TahomaFiles) {
        const QString file = QString::fromLatin1(path);
        if (QFile::exists(file))
            QFontDatabase::addApplicationFont(file);
    }
}

QFont calibriFont(int pixelHeight, bool bold)
{
    return makeFont({QStringLiteral("Carlito"), QStringLiteral("Calibri"), QStringLiteral("DejaVu Sans")}, pixelHeight,
                    bold);
}

QFont tahomaFont(int pixelHeight, bool bold)
{
    return makeFont({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")}, pixelHeight, bold);
}

QFont dialogTextFont()
{
    QFont f = calibriFont(13, false);
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

} // namespace nimbora
