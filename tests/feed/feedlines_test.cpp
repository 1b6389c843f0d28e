// The feed body to its lines in one walk, against the split followed by
// the normalisation of the text form that it stands for.
#include "feed/feed.h"
#include "tests/feed/printers.h"
#include "tests/support/randommix.h"
#include "tests/support/stepwisefeed.h"

#include <gtest/gtest.h>

#include <random>

using namespace nimbora;
using nimbora::testing::stepwiseFeedLines;

namespace {

// One table row: the name that gtest shows and appends to the test name, the raw body, and the
// lines expected from it.
struct FeedLinesCase {
    const char *name;
    QByteArray body;
    QStringList lines;
};
// Prints only the name, so a failure message does not dump the raw body bytes.
void PrintTo(const FeedLinesCase &c, std::ostream *os) { *os << c.name; }

class FeedLinesTest : public ::testing::TestWithParam<FeedLinesCase> { };

// The expected lines must come out of both feedLines and stepwiseFeedLines, the version that
// splits first and then normalises.
TEST_P(FeedLinesTest, BodyBecomesLinesWithoutBlanks)
{
    EXPECT_EQ(feedLines(GetParam().body), GetParam().lines);
    EXPECT_EQ(stepwiseFeedLines(GetParam().body), GetParam().lines);
}

// CR, LF and CRLF each end a line, and LF followed by CR counts as two ends. Spaces and tabs are
// dropped even inside a line. Blank lines stay as empty strings, but a final line end adds no
// extra line. A NUL ends the body, and a byte-order mark chooses how the bytes are decoded.
INSTANTIATE_TEST_SUITE_P(
    Cases, FeedLinesTest,
    ::testing::Values(
        FeedLinesCase{"EmptyBody", "", {}},
        FeedLinesCase{"CrLf", "\t\t<sky>21</sky>\r\n\t\t<temp>-3</temp>\r\n", {"<sky>21</sky>", "<temp>-3</temp>"}},
        FeedLinesCase{"LoneLf", "<a> 1 </a>\n<b>\n", {"<a>1</a>", "<b>"}},
        FeedLinesCase{"LoneCr", "a\rb\rc", {"a", "b", "c"}}, FeedLinesCase{"LfCrIsTwoEnds", "a\n\rb", {"a", "", "b"}},
        FeedLinesCase{"OnlyLineEnds", "\r\n\n\r", {"", "", ""}}, FeedLinesCase{"OnlyBlanks", " \t \t", {""}},
        FeedLinesCase{"BlankLinesStayEmptyLines", "a b\r\n \t \r\nc", {"ab", "", "c"}},
        FeedLinesCase{"TagsAreNotCut", "<sky>1</sky><temp>2</temp>", {"<sky>1</sky><temp>2</temp>"}},
        FeedLinesCase{"Windows1250LettersStay", "\xC9rd \xF5 \xA0x", {QStringLiteral("\u00C9rd\u0151\u00A0x")}},
        FeedLinesCase{"NulEndsTheBody", QByteArray("a b\r\nc\0d\r\ne", 11), {"ab", "c"}},
        FeedLinesCase{"Utf8ByteOrderMark",
                      "\xEF\xBB\xBF"
                      "\t<varos>\xC3\x89rd </varos>",
                      {QStringLiteral("<varos>\u00C9rd</varos>")}},
        FeedLinesCase{"Utf16ByteOrderMark", QByteArray("\xFF\xFE \0a\0\t\0\n\0b\0", 12), {"a", "b"}},
        FeedLinesCase{"FetchedDocument",
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<weather>\r\n\t<sky>22</sky>\r\n"
                      "  <temp> -3 </temp>\r\n</weather>\r\n",
                      {"<?xmlversion=\"1.0\"encoding=\"UTF-8\"?>", "<weather>", "<sky>22</sky>", "<temp>-3</temp>",
                       "</weather>"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Random bodies mixed from these pieces (line ends, blanks, a letter, a bracket, two high bytes
// and a NUL) must give the same lines from both functions.
TEST(FeedLines, SameAsSplittingAndNormalisingForEveryMix)
{
    static const QByteArray pieces[] = {"\r", "\n", "\r\n", "\t", " ", "a", ">", "\xF5", "\xA0", QByteArray(1, '\0')};
    // The seed is fixed, so the case number in a failure message points to the same body on every
    // run.
    std::mt19937 random(1250);
    for (int i = 0; i < 20000; ++i) {
        const QByteArray body = nimbora::testing::randomMix(random, pieces, 20);
        // Also behind each byte-order mark, so the decodings take part.
        for (const QByteArray &marked : {body, "\xEF\xBB\xBF" + body, "\xFF\xFE" + body, "\xFE\xFF" + body})
            ASSERT_EQ(feedLines(marked), stepwiseFeedLines(marked))
                << "case " << i << ": " << marked.toHex().toStdString();
    }
}

} // namespace
