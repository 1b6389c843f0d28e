#include "common/errors.h"
#include "settings/settings.h"

#include <gtest/gtest.h>
#include <ostream>

// Positions read as x,y in failure messages.
void PrintTo(const QPoint &p, std::ostream *os) { *os << p.x() << ',' << p.y(); }

using namespace nimbora;

namespace {

struct RepairCase {
    int position, size, limit, expected;
};

TEST(SettingsRules, RepairLeftPullsTheWindowOntoTheDesktop)
{
    const RepairCase cases[] = {
        {5000, 160, 1920, 1760}, // far right: flush with the right edge
        {1761, 160, 1920, 1760}, // one pixel over
        {1760, 160, 1920, 1760}, // exactly flush stays
        {100, 160, 1920, 100},
        {0, 160, 1920, 0},
        {-1, 160, 1920, 0},
        {-40, 160, 1920, 0},
        {3000, 160, 3840, 3000},       // two monitors: the virtual desktop's width
        {50, 160, 100, 0},             // desktop narrower than the window: left edge wins
        {2147483647, 160, 1920, 1760}, // the int limit must not wrap round
        {-2147483647 - 1, 160, 1920, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(repairLeft(c.position, c.size, c.limit), c.expected) << "left " << c.position << " on " << c.limit;
}

TEST(SettingsRules, RepairTopPullsTheWindowIntoTheWorkArea)
{
    // The limit is the work area's bottom edge: 1040 for a 40 px panel along
    // the bottom of a 1080 px screen, 1080 for a 27 px panel along its top.
    const RepairCase cases[] = {
        {5000, 120, 1040, 920}, // below the work area: flush with its bottom
        {921, 120, 1040, 920},  {920, 120, 1040, 920},        {0, 120, 1040, 0}, {-3, 120, 1040, 0},
        {-500, 120, 1040, 0},   {2147483647, 120, 1040, 920}, {10, 120, 100, 0}, // lower than the window: the top wins
        {960, 120, 1080, 960}, // on the bottom edge below a top panel: stays
        {961, 120, 1080, 960},  {5000, 120, 1080, 960},
    };
    for (const auto &c : cases)
        EXPECT_EQ(repairTop(c.position, c.size, c.limit), c.expected) << "top " << c.position << " above " << c.limit;
}

TEST(SettingsRules, RepairOffMonitorsMovesOnlyAWindowNoMonitorShows)
{
    const QList<QRect> twoMonitors = {QRect(0, 0, 1920, 1080), QRect(1920, 360, 1280, 720)};
    const QRect primaryWorkArea(0, 24, 1920, 1056); // a panel along the top
    const QSize size(160, 120);
    const struct {
        const char *what;
        QList<QRect> monitors;
        QPoint position;
        QPoint expected;
    } cases[] = {
        {"in the gap above the lower monitor", twoMonitors, {3040, 0}, {1760, 24}},
        {"last row just above the lower monitor", twoMonitors, {3040, 240}, {1760, 24}},
        {"one row on the lower monitor", twoMonitors, {3040, 241}, {3040, 241}},
        {"one column on the primary monitor", twoMonitors, {-159, 500}, {-159, 500}},
        {"left of every monitor", twoMonitors, {-160, 500}, {1760, 24}},
        {"below every monitor", twoMonitors, {100, 1080}, {1760, 24}},
        {"inside the primary monitor", twoMonitors, {100, 100}, {100, 100}},
        {"no monitors known", {}, {-5000, -5000}, {-5000, -5000}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(repairOffMonitors(c.position, size, c.monitors, primaryWorkArea), c.expected) << c.what;
}

TEST(SettingsRules, RepairThemeKeepsOnlyOneAndTwo)
{
    const std::pair<int, int> cases[] = {{0, 1}, {3, 1}, {-1, 1}, {1, 1}, {2, 2}, {255, 1}};
    for (const auto &[theme, expected] : cases)
        EXPECT_EQ(repairTheme(theme), expected) << "theme " << theme;
}

TEST(SettingsRules, StoredIntTakesWhatTheStrictConversionTakes)
{
    const std::pair<const char *, int> cases[] = {
        {"5000", 5000},
        {"-40", -40},
        {"0", 0},
        {" 12", 12},
        {"010", 10},
        {"+7", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(storedInt(QStringLiteral("window_left"), QString::fromUtf8(text)), expected) << text;
}

TEST(SettingsRules, StoredIntNamesValueAndTextWhenItDoesNotConvert)
{
    const std::pair<const char *, const char *> cases[] = {
        {"abc", "Érvénytelen beállítás: window_left = 'abc' ('abc' is not a valid integer value)"},
        {"", "Érvénytelen beállítás: window_left = '' ('' is not a valid integer value)"},
        {"12 ", "Érvénytelen beállítás: window_left = '12 ' ('12 ' is not a valid integer value)"},
        {"1.5", "Érvénytelen beállítás: window_left = '1.5' ('1.5' is not a valid integer value)"},
        {"2147483648", "Érvénytelen beállítás: window_left = '2147483648' ('2147483648' is not a valid integer value)"},
        // A text that looks like a format placeholder stays as written.
        {"%1", "Érvénytelen beállítás: window_left = '%1' ('%1' is not a valid integer value)"},
    };
    for (const auto &[text, message] : cases) {
        try {
            storedInt(QStringLiteral("window_left"), QString::fromUtf8(text));
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const SettingsError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(message));
        }
    }
}

// A long value is quoted by its first 200 characters, in both places the
// message shows it, and never by half of a character.
TEST(SettingsRules, StoredIntQuotesAtMostTwoHundredCharacters)
{
    const QString astral = QStringLiteral("\U0001D11E"); // two UTF-16 units
    struct Case {
        const char *what;
        QString text;
        QString quoted;
    };
    const Case cases[] = {
        {"exactly 200", QString(200, u'a'), QString(200, u'a')},
        {"201", QString(201, u'a'), QString(200, u'a') + QChar(0x2026)},
        {"a million", QString(1000000, u'a'), QString(200, u'a') + QChar(0x2026)},
        {"a character beyond the basic plane across the cut", QString(199, u'a') + astral + QString(9, u'b'),
         QString(199, u'a') + QChar(0x2026)},
        {"one ending at the cut", QString(198, u'a') + astral + QString(9, u'b'),
         QString(198, u'a') + astral + QChar(0x2026)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(quotedValue(c.text), c.quoted) << c.what;
        try {
            storedInt(QStringLiteral("window_left"), c.text);
            ADD_FAILURE() << "no error for " << c.what;
        } catch (const SettingsError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Érvénytelen beállítás: window_left = '%1' ('%1' is not a valid "
                                                  "integer value)")
                                       .arg(c.quoted))
                << c.what;
        }
    }
}

TEST(SettingsRules, NapHoldMenuComparesExactly)
{
    const std::pair<std::optional<QString>, NapHoldMenu> cases[] = {
        {QStringLiteral("true"), NapHoldMenu::Show},
        {QStringLiteral("false"), NapHoldMenu::Hide},
        {QStringLiteral("True"), NapHoldMenu::Leave},
        {QStringLiteral("FALSE"), NapHoldMenu::Leave},
        {QStringLiteral("yes"), NapHoldMenu::Leave},
        {QStringLiteral(" true"), NapHoldMenu::Leave},
        {QString(), NapHoldMenu::Leave},
        {std::nullopt, NapHoldMenu::Leave},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(napHoldMenu(text), expected) << (text ? text->toStdString() : "(missing)");
}

TEST(SettingsRules, NapHoldMenuTextReadsBackAsTheSameSwitch)
{
    EXPECT_EQ(napHoldMenu(napHoldMenuText(true)), NapHoldMenu::Show);
    EXPECT_EQ(napHoldMenu(napHoldMenuText(false)), NapHoldMenu::Hide);
}

} // namespace
