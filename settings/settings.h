#pragma once
// The eleven stored values as one typed value: their names, their defaults,
// how the stored texts convert and how the window's place is repaired. The
// only place that spells a value's name.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace nimbora {

class SettingsStore;

inline constexpr int DefaultTheme = 1;
inline constexpr int DefaultTransparency = 160;
inline constexpr const char *DefaultVaros = "Budapest I. ker";

// What the stored napholdmenu text asks of the sun-and-moon switch; the
// comparison is exact, so "True" or "yes" leave the switch as designed.
enum class NapHoldMenu { Show, Hide, Leave };

// The values as a load finds them. A value that is missing, or that does
// not convert, keeps its default (nullopt for the window's place and
// Leave for the switch); each conversion failure is one message in
// errors, in the order the values are read.
struct LoadedSettings {
    QString varos = QString::fromUtf8(DefaultVaros);
    std::optional<int> windowLeft;
    std::optional<int> windowTop;
    int startCount = 0;
    int transparency = DefaultTransparency;
    int theme = DefaultTheme;
    std::array<QString, 4> favorites;
    NapHoldMenu napHold = NapHoldMenu::Leave;
    QStringList errors;
};

// Everything a save writes.
struct SavedSettings {
    int windowLeft = 0;
    int windowTop = 0;
    int transparency = DefaultTransparency;
    QString varos;
    int startCount = 0;
    int theme = DefaultTheme;
    std::array<QString, 4> favorites;
    bool napHoldShown = false;
};

// Reads the store in the order varos, window_left, window_top, startcount,
// transparency, theme, favorite1 ... favorite4, napholdmenu. A store that
// is missing or cannot be read gives the defaults.
LoadedSettings loadSettings(SettingsStore &store);

// The stored place alone, read without changing anything on the disk (see
// SettingsStore::openReadOnly): the default place when the store is
// missing, cannot be read or holds it as something other than a text.
QString storedPlace(SettingsStore &store);

// Writes all eleven at once, in the order window_left, window_top,
// transparency, varos, startcount, theme, favorite1 ... favorite4,
// napholdmenu. False when the store could not be written.
bool saveSettings(SettingsStore &store, const SavedSettings &values);

// The eleven names in save order, for whoever lists the stored values.
QStringList settingsNames();

// What the user is told when a save fails. The store is replaced as a whole,
// so a failed save writes nothing: the value it names is the first one the
// save would have written, and the message says that none was stored.
QString saveFailureMessage(const QString &filePath);

// What the last save left out of the file and where it keeps it, as the
// user is told once; empty when it left nothing out.
QString saveNotice(const SettingsStore &store);

// Every message of a load as one text, one after the other, so that the one
// error box shows them all.
QString loadReport(const LoadedSettings &loaded);

// The start count after one more start; it stops at the largest value
// instead of wrapping round to a negative one.
int nextStartCount(int count);

// Rules the load enforces.
// Pulls the window back onto the desktop: past the right edge it is moved
// in by its width, then a negative left becomes 0.
int repairLeft(int left, int width, int desktopWidth);
// The same for the top against the primary work area's bottom edge (its top
// plus its height: with a panel along the top the two differ, and a widget
// the user put on the bottom edge must stay there).
int repairTop(int top, int height, int workAreaBottom);
// A window whose rectangle meets none of the monitors goes to the top-right
// corner of the primary work area; one that shows on a monitor, even in
// part, stays. With no monitors known nothing moves.
QPoint repairOffMonitors(QPoint topLeft, QSize size, const QList<QRect> &monitors, const QRect &primaryWorkArea);
// A theme other than 1 or 2 becomes 1.
int repairTheme(int theme);

// A stored text as an integer by the strict conversion. Throws SettingsError
// "Érvénytelen beállítás: <name> = '<text>' (<conversion message>)".
int storedInt(const QString &name, const QString &text);

// A stored value as a message quotes it: its first 200 characters at most,
// then "…" when there were more, so a hand-edited value of a megabyte makes
// no megabyte-long message.
QString quotedValue(const QString &text);

NapHoldMenu napHoldMenu(const std::optional<QString> &text);
// The text the save stores for the switch: "true" when checked.
QString napHoldMenuText(bool checked);

} // namespace nimbora
