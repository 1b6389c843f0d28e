/*
 * Checks the conversions between bytes, text and line lists. LinesFromBytes picks a decoding from
 * a leading byte-order mark, or the single-byte code page when there is none, and splits the
 * result; TextToLines splits text already decoded; LinesToText joins lines with CR LF; decodeAnsi
 * and encodeAnsi map single bytes to characters and back. Fixed tables pin down named cases. Two
 * randomized tests compare the splitters with simpleSplit, a character-by-character reference,
 * over 20000 mixes from a fixed seed, so a failing case number always names the same input.
 */
#include "net/textlines.h"
#include "tests/support/randommix.h"

#include <gtest/gtest.h>

#include <random>

using namespace nimbora;
using nimbora::testing::randomMix;

namespace {

QStringList linesOf(const QByteArray &bytes)
{
    // The list starts with one "stale" entry, so a case such as "Empty", which expects no lines,
    // passes only if LinesFromBytes replaces the list's content rather than appending to it.
    LineList list{"stale"};
    LinesFromBytes(bytes, list);
    return list;
}

// Splitting as first written: one line per end, a NUL ends the text.
QStringList simpleSplit(const QString &text)
{
    QStringList list;
    QString line;
    qsizetype i = 0;
    // The loop stops at the first NUL, so nothing after it becomes a line. CR LF is one end
    // because the LF is skipped, while LF CR is two ends: "a\n\rb" gives "a", then an empty line
    // ended by the CR, then "b".
    for (; i < text.size() && text.at(i) != QChar(0); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            list.append(line);
            line.clear();
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            line.append(c);
        }
    }
    // A last line with no end is kept only if it has characters, so "a\n" gives one line, not a
    // trailing empty one, while "\n\n" still gives two empty lines from its two ends.
    if (!line.isEmpty())
        list.append(line);
    return list;
}

QStringList linesOfText(const QString &text)
{
    // Same stale-entry check as linesOf. Note that TextToLines takes the list first and the text
    // second.
    LineList list{"stale"};
    TextToLines(list, text);
    return list;
}

} // namespace

struct SplitCase {
    const char *name;
    QString text;
    QStringList lines;
};
// Lets gtest print a failing parameter by its case name instead of dumping the struct.
void PrintTo(const SplitCase &c, std::ostream *os) { *os << c.name; }

class TextToLinesTest : public ::testing::TestWithParam<SplitCase> { };

TEST_P(TextToLinesTest, Splits) { EXPECT_EQ(linesOfText(GetParam().text), GetParam().lines); }

// The lambda names each generated test after its case, so case names must stay unique and usable
// as test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextToLinesTest,
    ::testing::Values(SplitCase{"Empty", "", {}}, SplitCase{"OneWordNoEnd", "alma", {"alma"}},
                      SplitCase{"OneWordCrLf", "alma\r\n", {"alma"}},
                      SplitCase{"CrLfCrLfBetween", "alma\r\n\r\nkorte", {"alma", "", "korte"}},
                      SplitCase{"LfCrBetween", "alma\n\rkorte", {"alma", "", "korte"}},
                      SplitCase{"LoneCr", "a\rb\rc", {"a", "b", "c"}},
                      SplitCase{"LoneLf", "a\nb\nc\n", {"a", "b", "c"}},
                      SplitCase{"CrCrLf", "a\r\r\nb", {"a", "", "b"}}, SplitCase{"OnlyLineEnd", "\r\n", {""}},
                      SplitCase{"TwoLineEnds", "\n\n", {"", ""}},
                      SplitCase{"NulEndsText", QString("a\r\nb") + QChar(0) + "c\r\nd", {"a", "b"}},
                      SplitCase{"NulAtStart", QString(QChar(0)) + "abc", {}},
                      SplitCase{"NulAfterLineEnd", QString("a\r\n") + QChar(0) + "b", {"a"}},
                      SplitCase{"BlanksKept", " \t x \t", {" \t x \t"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The pieces hold both orders of CR and LF, NUL, and a character outside Latin-1. Mixes of up to
// 20 pieces therefore produce runs of line ends, NULs at any place, and wide characters next to
// ends.
TEST(TextToLines, SameAsSplittingCharacterByCharacterForEveryMix)
{
    std::mt19937 random(99);
    const QString pieces[] = {"\r", "\n", "\r\n", "\n\r", "a", "b", ">", QString(QChar(0)), QString(QChar(0x20AC))};
    for (int i = 0; i < 20000; ++i) {
        const QString text = randomMix(random, pieces, 20);
        ASSERT_EQ(linesOfText(text), simpleSplit(text)) << "case " << i;
    }
}

// Appending to the middle of three equal lines must leave the other two unchanged, so equal lines
// must not share storage that a write would alter.
TEST(TextToLines, OneCharacterLinesAreEqualAndIndependent)
{
    LineList lines;
    TextToLines(lines, QStringLiteral(">\n>\n>"));
    ASSERT_EQ(lines, (QStringList{">", ">", ">"}));
    lines[1].append(QLatin1Char('x'));
    EXPECT_EQ(lines, (QStringList{">", ">x", ">"}));
}

// Every line gets CR LF, the last one too, and an empty list gives empty text. The round trip
// restores the empty middle line because the trailing CR LF closes the last line without adding an
// extra one.
TEST(LinesToText, EveryLineEndsWithCrLf)
{
    EXPECT_EQ(LinesToText({}), QString());
    EXPECT_EQ(LinesToText({"alma", "korte"}), QString("alma\r\nkorte\r\n"));
    EXPECT_EQ(LinesToText({""}), QString("\r\n"));
    const LineList lines{"a", "", "b c"};
    LineList back;
    TextToLines(back, LinesToText(lines));
    EXPECT_EQ(back, lines);
}

struct DecodeCase {
    const char *name;
    QByteArray bytes;
    QStringList lines;
};
void PrintTo(const DecodeCase &c, std::ostream *os) { *os << c.name; }

class LinesFromBytesTest : public ::testing::TestWithParam<DecodeCase> { };

TEST_P(LinesFromBytesTest, Decodes) { EXPECT_EQ(linesOf(GetParam().bytes), GetParam().lines); }

// A mark selects UTF-8 or UTF-16 of either byte order and is not part of the text. Bytes without a
// complete mark are read in the single-byte code page. A NUL ends the text under every decoding.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinesFromBytesTest,
    ::testing::Values(DecodeCase{"Empty", "", {}},
                      DecodeCase{"Utf8Bom",
                                 "\xEF\xBB\xBF"
                                 "\xC3\xA9rd\r\n\xC5\x91z",
                                 {QString::fromUtf8("érd"), QString::fromUtf8("őz")}},
                      DecodeCase{"Utf8WithoutBomIsAnsi", "\xC3\xA9rd", {QString::fromUtf8("Ă©rd")}},
                      DecodeCase{"Utf8BomOnly", "\xEF\xBB\xBF", {}},
                      DecodeCase{"Utf16LeBom",
                                 QByteArray("\xFF\xFE"
                                            "a\0\r\0\n\0\x51\x01",
                                            10),
                                 {"a", QString(QChar(0x0151))}},
                      DecodeCase{"Utf16BeBom", QByteArray("\xFE\xFF\0a\0\n\x01\x51", 8), {"a", QString(QChar(0x0151))}},
                      DecodeCase{"Utf16LeNulEnds",
                                 QByteArray("\xFF\xFE"
                                            "a\0\0\0b\0",
                                            8),
                                 {"a"}},
                      DecodeCase{"PartialMarkIsAnsi", "\xEF\xBBx", {QString::fromUtf8("ď»x")}},
                      DecodeCase{"Ansi", "\xF5 \xFB \xD5 \xDB \xFF", {QString::fromUtf8("ő ű Ő Ű ˙")}},
                      DecodeCase{"AnsiNulEnds", QByteArray("ab\0cd", 5), {"ab"}},
                      DecodeCase{"LineEndsOfEveryKind", "a\rb\nc\r\nd\n\re\r", {"a", "b", "c", "d", "", "e"}},
                      DecodeCase{"OnlyLineEnds", "\r\n\r\n", {"", ""}},
                      DecodeCase{
                          "FeedLines", "<sky>22</sky>\r\n\t<temp>-3</temp>\n", {"<sky>22</sky>", "\t<temp>-3</temp>"}}),
    [](const auto &info) { return std::string(info.param.name); });

// LinesFromBytes must equal decoding with decodeBody and then splitting with simpleSplit, so
// splitting has to agree under every decoding, including the odd byte splits the UTF-16 marks
// create.
TEST(LinesFromBytes, SameAsSplittingTheDecodedTextForEveryMix)
{
    std::mt19937 random(1250);
    const QByteArray pieces[] = {"\r", "\n", "\r\n", "\n\r", "a", " ", "\xF5", "\x80", QByteArray(1, '\0')};
    for (int i = 0; i < 20000; ++i) {
        const QByteArray bytes = randomMix(random, pieces, 20);
        // Also behind each byte-order mark, so the decodings take part.
        for (const QByteArray &body : {bytes, "\xEF\xBB\xBF" + bytes, "\xFF\xFE" + bytes, "\xFE\xFF" + bytes})
            ASSERT_EQ(linesOf(body), simpleSplit(decodeBody(body))) << "case " << i;
    }
}

// Bytes 1 to 255 each decode to exactly one character and encode back to themselves. NUL is
// checked separately as a one-byte array, which must round-trip too.
TEST(Ansi, EveryByteIsOneCharacterAndRoundTrips)
{
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all.append(char(b));
    const QString text = decodeAnsi(all);
    ASSERT_EQ(text.size(), all.size());
    EXPECT_EQ(encodeAnsi(text), all);
    EXPECT_EQ(QByteArray(1, '\0'), encodeAnsi(decodeAnsi(QByteArray(1, '\0'))));
}

TEST(Ansi, CodePageSamples)
{
    struct Case {
        unsigned char byte;
        char16_t character;
    };
    // Each byte must decode to the listed character and that character must encode back to the
    // byte. Some entries, such as 0x81 to U+0081, map a byte to the code point with the same
    // number.
    const Case cases[] = {
        {0x41, u'A'},   {0x80, 0x20AC}, {0x81, 0x0081}, {0x83, 0x0083}, {0x88, 0x0088}, {0x90, 0x0090}, {0x98, 0x0098},
        {0x8A, 0x0160}, {0xA0, 0x00A0}, {0xA3, 0x0141}, {0xC1, 0x00C1}, {0xD5, 0x0150}, {0xDB, 0x0170}, {0xE1, 0x00E1},
        {0xF5, 0x0151}, {0xFB, 0x0171}, {0xFF, 0x02D9}, {0xB0, 0x00B0}, {0x9E, 0x017E}, {0x8D, 0x0164},
    };
    for (const auto &c : cases) {
        const QString decoded = decodeAnsi(QByteArray(1, char(c.byte)));
        ASSERT_EQ(decoded.size(), 1);
        EXPECT_EQ(decoded.at(0).unicode(), c.character) << int(c.byte);
        EXPECT_EQ(encodeAnsi(QString(QChar(c.character))), QByteArray(1, char(c.byte))) << int(c.byte);
    }
}

// A character with no byte in the code page becomes '?'.
TEST(Ansi, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // õ (U+00F5) has no place in windows-1250 and no look-alike is chosen.
    EXPECT_EQ(encodeAnsi(QString::fromUtf8("Gőz õ ŵ €")), QByteArray("G\xF5z ? ? \x80"));
    // The emoji is two UTF-16 units, yet it yields a single question mark.
    EXPECT_EQ(encodeAnsi(QString::fromUtf8("a😀b")), QByteArray("a?b"));
    EXPECT_EQ(encodeAnsi(QString::fromUtf8("°˙")), QByteArray("\xB0\xFF"));
}
