// The settings file through the load the program runs at start, against
// the store's own answers for each value, and the repair rules on whatever
// it gives.
#include "common/convert.h"
#include "common/errors.h"
#include "fuzz/support.h"
#include "settings/settings.h"
#include "settings/settingsstore.h"

#include <cstring>

using namespace nimbora;

namespace {

int intAt(const QByteArray &bytes, qsizetype at)
{
    int value = 0;
    if (at + qsizetype(sizeof value) <= bytes.size())
        std::memcpy(&value, bytes.constData() + at, sizeof value);
    return value;
}

void checkRules(const QByteArray &bytes)
{
    const int left = intAt(bytes, 0), width = intAt(bytes, 4), desktop = intAt(bytes, 8);
    const int top = intAt(bytes, 12), height = intAt(bytes, 16), workArea = intAt(bytes, 20);
    // The window is never larger than the screen in use; the values that
    // come from the file are free.
    const int w = qBound(0, width, 10000), dw = qBound(w, desktop, 100000);
    const int h = qBound(0, height, 10000), wa = qBound(h, workArea, 100000);
    const int l = repairLeft(left, w, dw);
    if (l < 0 || l + w > dw)
        fuzz::fail("repairLeft left the window off the desktop");
    const int t = repairTop(top, h, wa); // a work area from the top of the screen
    if (t < 0 || t + h > wa)
        fuzz::fail("repairTop left the window off the work area");
    const int theme = repairTheme(intAt(bytes, 24));
    if (theme != 1 && theme != 2)
        fuzz::fail("repairTheme gave another theme");
}

// What the store gives for a name: its text, nothing, or a refusal.
struct Stored {
    std::optional<QString> text;
    bool refused = false;
};

Stored storedAs(const SettingsStore &store, const QString &name)
{
    try {
        return {store.value(name), false};
    } catch (const Error &) {
        return {std::nullopt, true};
    }
}

// The load against the store it read: every value is the stored one or,
// when missing, not converting, refused or too long, the default, and
// each failure is one message that quotes no more than a short part of the
// value.
void checkLoad(const SettingsStore &store, const LoadedSettings &loaded)
{
    int failures = store.problem() == SettingsStore::Problem::None ? 0 : 1;
    auto intOf = [&](const char *name) -> std::optional<int> {
        const Stored s = storedAs(store, QString::fromLatin1(name));
        if (s.refused)
            ++failures;
        if (!s.text)
            return std::nullopt;
        try {
            return StrToInt(*s.text);
        } catch (const ConvertError &) {
            ++failures;
            return std::nullopt;
        }
    };
    auto textOf = [&](const QString &name) -> std::optional<QString> {
        const Stored s = storedAs(store, name);
        if (s.refused)
            ++failures;
        return s.text;
    };

    if (loaded.varos != textOf(QStringLiteral("varos")).value_or(QString::fromUtf8(DefaultVaros)))
        fuzz::fail("varos differs from the stored text", loaded.varos);
    if (loaded.windowLeft != intOf("window_left") || loaded.windowTop != intOf("window_top"))
        fuzz::fail("the window's place differs from the stored one");
    if (loaded.startCount != intOf("startcount").value_or(0))
        fuzz::fail("startcount differs from the stored one");
    if (loaded.transparency != intOf("transparency").value_or(DefaultTransparency))
        fuzz::fail("transparency differs from the stored one");
    if (loaded.theme != intOf("theme").value_or(DefaultTheme))
        fuzz::fail("theme differs from the stored one");
    for (int k = 1; k <= 4; ++k) {
        if (loaded.favorites[k - 1] != textOf(QStringLiteral("favorite%1").arg(k)).value_or(QString()))
            fuzz::fail("a favourite differs from the stored text", loaded.favorites[k - 1]);
    }
    const Stored nap = storedAs(store, QStringLiteral("napholdmenu"));
    if (nap.refused)
        ++failures;
    if (loaded.napHold != napHoldMenu(nap.text))
        fuzz::fail("napholdmenu differs from the stored text");
    if (loaded.errors.size() != failures)
        fuzz::fail("not one message per value that failed", loaded.errors.join(QLatin1Char('|')));
    for (const QString &message : loaded.errors) {
        // A message names the file and its copy, or quotes a value twice,
        // at most 200 characters each time.
        if (message.isEmpty() || message.size() > 2 * store.filePath().size() + 600)
            fuzz::fail("an empty or overlong message", message.left(300));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const fuzz::ScratchFolder folder;
    SettingsStore store(folder.write(QStringLiteral("Nimbora2.conf"), bytes));
    LoadedSettings loaded;
    try {
        loaded = loadSettings(store);
    } catch (const Error &e) {
        fuzz::fail("the load let an error out", e.message());
    }
    checkLoad(store, loaded);
    checkRules(bytes);
    return 0;
}
