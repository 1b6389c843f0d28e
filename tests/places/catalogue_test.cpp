/*
 * Checks the settlement list and the lookups over it. The checks cover its size and ends, the
 * block of Budapest districts, and the order and size of each initial-letter run. They also cover
 * uniqueness under case folding, the characters names may hold, and adjacent pairs that break
 * plain alphabetical order. Parameterised cases then run firstEntryStartingWith and
 * firstEntryEqualTo on typed text, and closestEntries on small lists and on the whole list.
 * initialGroup serves only the run-counting check.
 */
#include "places/catalogue.h"

#include <gtest/gtest.h>

#include <QSet>

using nimbora::firstEntryEqualTo;
using nimbora::firstEntryStartingWith;
using nimbora::settlementCatalogue;

namespace {

// The initial-letter group of a name: a digraph when the name begins with
// one, its first letter otherwise.
QString initialGroup(const QString &name)
{
    // Digraphs are tried before the single letter, so "Szeged" gives "Sz", not "S". None of them
    // is a prefix of another, so their order here does not matter.
    static const QStringList digraphs = {"Cs", "Gy", "Ly", "Ny", "Sz", "Ty", "Zs"};
    for (const QString &d : digraphs) {
        if (name.startsWith(d))
            return d;
    }
    // Requires a non-empty name, since at(0) reads its first character.
    const QChar first = name.at(0);
    // Vowel length does not split a group: Á goes with A, Ő with Ö and so on.
    static const QHash<QChar, QChar> base = {{u'Á', u'A'}, {u'É', u'E'}, {u'Í', u'I'}, {u'Ó', u'O'},
                                             {u'Ő', u'Ö'}, {u'Ú', u'U'}, {u'Ű', u'Ü'}};
    // Letters with no entry map to themselves, umlauted Ö and Ü included, so "Abádszalók" gives
    // "A" and "Őr" gives "Ö".
    return QString(base.value(first, first));
}

} // namespace

TEST(Catalogue, HoldsAllNamesFromFirstToLast)
{
    const QStringList &names = settlementCatalogue();
    // ASSERT rather than EXPECT, so a wrong size stops the check before first() and last() are
    // read.
    ASSERT_EQ(names.size(), 3208);
    EXPECT_EQ(names.first(), QStringLiteral("Abádszalók"));
    EXPECT_EQ(names.last(), QStringLiteral("Zsurk"));
}

// The 23 districts fill indices 400 to 422 in numeral order rather than text order, between
// Budaörs and Bugac, and the bare city name is absent. Index 412, for instance, must be "Budapest
// XIII. ker".
TEST(Catalogue, BudapestDistrictsStandInNumericOrder)
{
    const QStringList numerals = {"I",    "II",    "III", "IV",  "V",    "VI",   "VII",  "VIII",
                                  "IX",   "X",     "XI",  "XII", "XIII", "XIV",  "XV",   "XVI",
                                  "XVII", "XVIII", "XIX", "XX",  "XXI",  "XXII", "XXIII"};
    const QStringList &names = settlementCatalogue();
    for (int i = 0; i < numerals.size(); ++i)
        EXPECT_EQ(names.at(400 + i), QStringLiteral("Budapest %1. ker").arg(numerals.at(i)));
    EXPECT_EQ(names.at(399), QStringLiteral("Budaörs"));
    EXPECT_EQ(names.at(423), QStringLiteral("Bugac"));
    EXPECT_EQ(names.indexOf(QStringLiteral("Budapest")), -1);
}

// Each maximal run of names sharing a group is counted once, so a group that reappears later makes
// an extra run and fails the size check. Digraph groups follow their letter, e.g. 14 names under C
// before 110 under Cs, and the counts add up to 3208.
TEST(Catalogue, InitialLetterGroupsComeInOrderWithTheirCounts)
{
    const QList<std::pair<QString, int>> expected = {
        {"A", 108}, {"B", 334}, {"C", 14}, {"Cs", 110}, {"D", 116}, {"E", 75},  {"F", 92},   {"G", 81},
        {"Gy", 48}, {"H", 134}, {"I", 45}, {"J", 38},   {"K", 347}, {"L", 73},  {"M", 212},  {"N", 167},
        {"Ny", 47}, {"O", 50},  {"Ö", 24}, {"P", 176},  {"R", 83},  {"S", 160}, {"Sz", 192}, {"T", 212},
        {"Ty", 1},  {"U", 40},  {"Ü", 3},  {"V", 141},  {"Z", 69},  {"Zs", 16}};
    // Consecutive runs of the same group, in stored order.
    QList<std::pair<QString, int>> runs;
    for (const QString &name : settlementCatalogue()) {
        const QString group = initialGroup(name);
        // A new run starts whenever the group differs from the previous name's.
        if (runs.isEmpty() || runs.last().first != group)
            runs.append({group, 0});
        ++runs.last().second;
    }
    ASSERT_EQ(runs.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(runs.at(i).first, expected.at(i).first) << "group " << i;
        EXPECT_EQ(runs.at(i).second, expected.at(i).second) << expected.at(i).first.toStdString();
    }
}

// Comparing case-folded forms means two entries differing only in letter case fail, with the
// message naming the later one.
TEST(Catalogue, NamesAreUniqueWithoutRegardToCase)
{
    QSet<QString> folded;
    for (const QString &name : settlementCatalogue()) {
        EXPECT_FALSE(folded.contains(name.toCaseFolded())) << name.toStdString();
        folded.insert(name.toCaseFolded());
    }
}

TEST(Catalogue, NamesAreTrimmedAndMadeOfTheExpectedCharacters)
{
    // Any character outside this set fails, including capital Q, W, Y, Í and Ű. Space, hyphen,
    // period and parentheses cover names like "Budapest XIII. ker" and "Mélykút (Bács-Kiskun)".
    const QString allowed = QStringLiteral("ABCDEFGHIJKLMNOPRSTUVXZabcdefghijklmnoprstuvyz"
                                           "ÁÉÓÖÚÜŐáéíóöúüőű -.()");
    for (const QString &name : settlementCatalogue()) {
        // Trimmed ends plus no double space mean every space stands singly between words.
        EXPECT_EQ(name, name.trimmed());
        EXPECT_FALSE(name.contains(QStringLiteral("  "))) << name.toStdString();
        for (QChar c : name)
            EXPECT_TRUE(allowed.contains(c)) << name.toStdString();
    }
}

// Namesakes carry their county in parentheses and must stand side by side, Bács-Kiskun first.
TEST(Catalogue, NamesakesAndPunctuatedNamesArePresent)
{
    const QStringList &names = settlementCatalogue();
    const int bacs = names.indexOf(QStringLiteral("Mélykút (Bács-Kiskun)"));
    const int fejer = names.indexOf(QStringLiteral("Mélykút (Fejér)"));
    EXPECT_GE(bacs, 0);
    EXPECT_EQ(fejer, bacs + 1);
    EXPECT_GE(names.indexOf(QStringLiteral("Debrecen-Józsa")), 0);
    EXPECT_GE(names.indexOf(QStringLiteral("Nagy Hideg-hegy")), 0);
}

// Each first name must stand directly before the second, although plain letter comparison would
// put it after, as with "Baja" before "Baj".
TEST(Catalogue, DeparturesFromAlphabeticalOrderAreKept)
{
    const QStringList &names = settlementCatalogue();
    const QList<std::pair<QString, QString>> before = {
        {"Acsa", "Ács"}, {"Baja", "Baj"}, {"Baksa", "Baks"}, {"Csépa", "Csép"}, {"Kánya", "Kány"},
        {"Kupa", "Kup"}, {"Pápa", "Pap"}, {"Tata", "Tát"},   {"Tésa", "Tés"},   {"Galyatető", "Galvács"}};
    for (const auto &[first, second] : before)
        EXPECT_EQ(names.indexOf(first) + 1, names.indexOf(second)) << first.toStdString();
}

// Expected entries are given as text, with "" standing for an index of -1, so a miss and a wrong
// hit both show as names.
struct CompletionCase {
    const char *typed;
    const char *startingWith; // first entry beginning with it, "" for none
    const char *equalTo;      // first entry equal to it, "" for none
};
void PrintTo(const CompletionCase &c, std::ostream *os) { *os << '"' << c.typed << '"'; }

class Completion : public ::testing::TestWithParam<CompletionCase> { };

TEST_P(Completion, FindsTheFirstFittingEntry)
{
    const CompletionCase c = GetParam();
    const QStringList &names = settlementCatalogue();
    const QString typed = QString::fromUtf8(c.typed);
    const int start = firstEntryStartingWith(names, typed);
    const int equal = firstEntryEqualTo(names, typed);
    EXPECT_EQ(start < 0 ? QString() : names.at(start), QString::fromUtf8(c.startingWith));
    EXPECT_EQ(equal < 0 ? QString() : names.at(equal), QString::fromUtf8(c.equalTo));
}

// "Baj" equals an entry, but "Baja" stands before it, so the two lookups differ. Both lookups
// ignore letter case, accented capitals included. "Budapest" finds the first district only by
// prefix, and empty text matches the first entry by prefix but nothing exactly. A leading space
// matches nothing, so typed text is not trimmed.
INSTANTIATE_TEST_SUITE_P(Catalogue, Completion,
                         ::testing::Values(CompletionCase{"Baj", "Baja", "Baj"}, CompletionCase{"baj", "Baja", "Baj"},
                                           CompletionCase{"Budapest", "Budapest I. ker", ""},
                                           CompletionCase{"budapest xiii. ker", "Budapest XIII. ker",
                                                          "Budapest XIII. ker"},
                                           CompletionCase{"BUDAPEST X", "Budapest X. ker", ""},
                                           // Accented capitals fold like the plain ones.
                                           CompletionCase{"ŐR", "Őr", "Őr"}, CompletionCase{"őrb", "Őrbottyán", ""},
                                           CompletionCase{"ÜLLŐ", "Üllő", "Üllő"}, CompletionCase{"szŰ", "Szűcsi", ""},
                                           CompletionCase{"mélykút (f", "Mélykút (Fejér)", ""},
                                           CompletionCase{"Mélykút", "Mélykút", "Mélykút"},
                                           CompletionCase{"", "Abádszalók", ""}, CompletionCase{"Xyz", "", ""},
                                           CompletionCase{"Zsurkk", "", ""}, CompletionCase{" Baja", "", ""}));

// With an empty list both give -1, and exact lookup of empty text finds the empty entry at index
// 1.
TEST(Completion, WorksOnAnyList)
{
    const QStringList none;
    EXPECT_EQ(firstEntryStartingWith(none, QString()), -1);
    EXPECT_EQ(firstEntryEqualTo(none, QString()), -1);
    const QStringList withEmpty = {"a", ""};
    EXPECT_EQ(firstEntryEqualTo(withEmpty, QString()), 1);
}

// The names offered instead of an unknown one: what it begins first, then
// the nearest by edit distance, letter case ignored, ties in list order.
struct NearestCase {
    const char *name;
    QStringList entries;
    const char *given;
    int count;
    QStringList expected;
};
void PrintTo(const NearestCase &c, std::ostream *os) { *os << c.name; }

class ClosestEntries : public ::testing::TestWithParam<NearestCase> { };

TEST_P(ClosestEntries, OffersTheNearestNames)
{
    const NearestCase &c = GetParam();
    EXPECT_EQ(nimbora::closestEntries(c.entries, QString::fromUtf8(c.given), c.count), c.expected);
}

// List order decides among beginnings, so "Bajót" precedes "Baja". "Bja", the nearest remaining
// name by edit distance, then takes the third place ahead of Bicske and Szeged.
const QStringList Few = {"Szeged", "Bajót", "Baja", "Bicske", "Bja"};

// Cx and Ax are both one edit from Bx, so list order alone orders them. Asking for more than the
// list holds returns what it has.
INSTANTIATE_TEST_SUITE_P(
    Lists, ClosestEntries,
    ::testing::Values(NearestCase{"BeginningsFirstInListOrder", Few, "Baj", 3, {"Bajót", "Baja", "Bja"}},
                      NearestCase{"LetterCaseIgnored", Few, "bAJ", 3, {"Bajót", "Baja", "Bja"}},
                      NearestCase{"OneLetterWrong", Few, "Szegad", 1, {"Szeged"}},
                      NearestCase{"AccentedCapitalsFold", {"Gyula", "Győr"}, "GYŐT", 1, {"Győr"}},
                      NearestCase{"TiesInListOrder", {"Cx", "Ax"}, "Bx", 2, {"Cx", "Ax"}},
                      NearestCase{"FewerEntriesThanAsked", {"Ax"}, "Bx", 5, {"Ax"}},
                      NearestCase{"NoneAsked", Few, "Baj", 0, {}}, NearestCase{"EmptyList", {}, "Baj", 5, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ClosestEntries, FiveFromTheCatalogueForATypo)
{
    const QStringList names = settlementCatalogue();
    // "Baja" is one deletion from "Bajaa" and must lead the five.
    const QStringList offered = nimbora::closestEntries(names, QStringLiteral("Bajaa"), 5);
    ASSERT_EQ(offered.size(), 5);
    EXPECT_EQ(offered.first(), QStringLiteral("Baja"));
}
