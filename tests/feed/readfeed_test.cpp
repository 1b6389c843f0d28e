// A feed document's bytes to what its reading finds.
#include "common/convert.h"
#include "feed/feed.h"

#include "tests/feed/printers.h"

#include <gtest/gtest.h>

#include <optional>

using namespace nimbora;

namespace {

using Failed = Conditions::Failure;

// A document as the portal sends it: header, the given lines, footer.
QByteArray doc(const QList<QByteArray> &body)
{
    // Every line ends in CRLF, and the closing tag is a line of its own that linesLeft usually
    // ends with.
    QByteArray d = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<weather>\r\n";
    for (const QByteArray &line : body)
        d += line + "\r\n";
    return d + "</weather>\r\n";
}

// What a reading should find. linesLeft: the lines from `rest` on, which a
// further reading of the same lines reads.
struct Expected {
    // Absent when no sky line is found or its value does not convert.
    std::optional<int> skyCode;
    // The text between the temp tags, kept even when it does not convert; a bare "-0" comes back
    // as "0" while "-0.0" stays.
    std::optional<QString> temperature;
    std::optional<double> celsius;
    // Defaults to None, so an Expected with only its leading fields set, or none, expects no
    // failure.
    Failed failed = Failed::None;
    QString unconverted; // the value that did not convert
    QStringList linesLeft;
};

// A sky line found with no temperature after it: the reading runs to the end, so no lines are
// left.
Expected skyOnly(int code)
{
    Expected e;
    e.skyCode = code;
    return e;
}

// reachedTemperature must be true in every case except a failed sky code, even for a document with
// no sky line at all.
void expectReading(const LineList &lines, const Conditions &r, const Expected &e)
{
    EXPECT_EQ(r.skyCode, e.skyCode);
    EXPECT_EQ(r.reachedTemperature(), e.failed != Failed::SkyCode);
    EXPECT_EQ(r.temperature, e.temperature);
    EXPECT_EQ(r.celsius, e.celsius);
    EXPECT_EQ(r.failed, e.failed);
    EXPECT_EQ(r.unconverted, e.unconverted);
    // Bounds are asserted before slicing, so an out-of-range rest ends the check here.
    ASSERT_GE(r.rest, 0);
    ASSERT_LE(r.rest, lines.size());
    EXPECT_EQ(lines.mid(r.rest), e.linesLeft);
}

// A decimal point for the tables that do not name a separator.
class WithDecimalSeparator {
protected:
    // m_saved's initialiser runs before this body, so it holds the separator in force before the
    // test object existed; the destructor puts it back.
    explicit WithDecimalSeparator(QChar separator = QLatin1Char('.')) { setDecimalSeparator(separator); }
    ~WithDecimalSeparator() { setDecimalSeparator(m_saved); }

private:
    QChar m_saved = decimalSeparator();
};

// ---------------------------------------------------------------- documents

struct DocumentCase {
    const char *name;
    QByteArray document;
    Expected expected;
};
void PrintTo(const DocumentCase &c, std::ostream *os) { *os << c.name; }

// The private base sets a point separator for each test object and restores the old one when the
// object is destroyed.
class FeedDocumentTest : public ::testing::TestWithParam<DocumentCase>, WithDecimalSeparator { };

TEST_P(FeedDocumentTest, ReadsSkyCodeThenTemperature)
{
    const DocumentCase &c = GetParam();
    // feedLines splits the bytes into normalised lines, and readFeed reads them from the first
    // line on.
    const LineList lines = feedLines(c.document);
    expectReading(lines, readFeed(lines), c.expected);
    // The bytes' overload reads the same lines.
    const Conditions fromBytes = readFeed(c.document);
    EXPECT_EQ(fromBytes.skyCode, c.expected.skyCode);
    EXPECT_EQ(fromBytes.temperature, c.expected.temperature);
}

// Case names become test names, so they keep to letters and digits. "<sky>1234567" loses the six
// characters of "</sky>" and reads 1, while "<sky>12" is shorter and is read whole.
// "<temp>7.5</tmp>x" loses seven and reads 7.5. On one line, "10</sky><temp>5</temp>" less six
// leaves "10</sky><temp>5<", which fails. The NUL case gives an explicit length of 32, so the
// bytes after the NUL stay in the array, and it is feedLines that stops there. With line feeds
// only, the final newline adds no empty line.
INSTANTIATE_TEST_SUITE_P(
    Documents, FeedDocumentTest,
    ::testing::Values(
        DocumentCase{"OrdinaryDocument",
                     doc({"  <sky>21</sky>", "\t<temp>12</temp>"}),
                     {21, "12", 12.0, Failed::None, {}, {"<temp>12</temp>", "</weather>"}}},
        DocumentCase{"NightCode",
                     doc({"<sky>383</sky>", "<temp>-4.5</temp>"}),
                     {383, "-4.5", -4.5, Failed::None, {}, {"<temp>-4.5</temp>", "</weather>"}}},
        DocumentCase{"BareSkyTagFailsAndStaysUnread",
                     doc({"<sky>", "<temp>3</temp>"}),
                     {{}, {}, {}, Failed::SkyCode, "", {"<sky>", "<temp>3</temp>", "</weather>"}}},
        // Shorter than its closing tag: nothing is cut.
        DocumentCase{"SkyWithoutClosingTag",
                     doc({"<sky>12", "<temp>3</temp>"}),
                     {12, "3", 3.0, Failed::None, {}, {"<temp>3</temp>", "</weather>"}}},
        // As long as a closing tag or longer: the tag's length is cut
        // whatever it holds.
        DocumentCase{"LongSkyValueWithoutClosingTagIsCut",
                     doc({"<sky>1234567", "<temp>3</temp>"}),
                     {1, "3", 3.0, Failed::None, {}, {"<temp>3</temp>", "</weather>"}}},
        DocumentCase{"ClosingTagsCutUnread",
                     doc({"<sky>22</xxx>", "<temp>7.5</tmp>x"}),
                     {22, "7.5", 7.5, Failed::None, {}, {"<temp>7.5</tmp>x", "</weather>"}}},
        DocumentCase{"ShortTemperatureWithoutClosingTag",
                     doc({"<sky>10</sky>", "<temp>-12"}),
                     {10, "-12", -12.0, Failed::None, {}, {"<temp>-12", "</weather>"}}},
        DocumentCase{"MinusZeroShowsAsZero",
                     doc({"<sky>10</sky>", "<temp>-0</temp>"}),
                     {10, "0", 0.0, Failed::None, {}, {"<temp>-0</temp>", "</weather>"}}},
        DocumentCase{"MinusZeroWithDecimalsStays",
                     doc({"<sky>10</sky>", "<temp>-0.0</temp>"}),
                     {10, "-0.0", -0.0, Failed::None, {}, {"<temp>-0.0</temp>", "</weather>"}}},
        DocumentCase{"BlanksInsideTagsAndIndentationGo",
                     doc({" < sky > 4 3 </ sky > ", "\t \t<te mp>\t-1 2</temp >"}),
                     {43, "-12", -12.0, Failed::None, {}, {"<temp>-12</temp>", "</weather>"}}},
        DocumentCase{"CapitalTagsAreNotFound", doc({"<SKY>10</SKY>", "<TEMP>5</TEMP>"}), {}},
        DocumentCase{"TagNotAtLineStartIsNotFound", doc({"x<sky>10</sky>", "<w><temp>5</temp>"}), {}},
        // The temperature is looked for only after the sky line.
        DocumentCase{"TemperatureBeforeSkyIsNotRead", doc({"<temp>5</temp>", "<sky>10</sky>"}), skyOnly(10)},
        DocumentCase{"TemperatureWithoutSkyLine", doc({"<temp>5</temp>"}), {{}, {}, {}, Failed::None, {}, {}}},
        DocumentCase{"TwoSkyLinesTheFirstCounts",
                     doc({"<sky>10</sky>", "<sky>90</sky>", "<temp>20</temp>", "<temp>30</temp>"}),
                     {10, "20", 20.0, Failed::None, {}, {"<temp>20</temp>", "<temp>30</temp>", "</weather>"}}},
        // The sky value runs to the line's end less a closing tag's length.
        DocumentCase{"SkyAndTemperatureOnOneLineFails",
                     doc({"<sky>10</sky><temp>5</temp>"}),
                     {{}, {}, {}, Failed::SkyCode, "10</sky><temp>5<", {"<sky>10</sky><temp>5</temp>", "</weather>"}}},
        DocumentCase{"NoTemperatureLine", doc({"<sky>62</sky>"}), skyOnly(62)},
        DocumentCase{"EmptyDocument", QByteArray(), {}},
        DocumentCase{"TemperatureThatDoesNotConvert",
                     doc({"<sky>10</sky>", "<temp>meleg</temp>"}),
                     {10, "meleg", {}, Failed::Temperature, "meleg", {"<temp>meleg</temp>", "</weather>"}}},
        DocumentCase{"EmptyTemperature",
                     doc({"<sky>10</sky>", "<temp></temp>"}),
                     {10, "", {}, Failed::Temperature, "", {"<temp></temp>", "</weather>"}}},
        DocumentCase{"Utf8ByteOrderMark",
                     "\xEF\xBB\xBF" + doc({"<sky>30</sky>", "<temp>1</temp>"}),
                     {30, "1", 1.0, Failed::None, {}, {"<temp>1</temp>", "</weather>"}}},
        DocumentCase{"LineFeedsOnly",
                     "<weather>\n<sky>30</sky>\n<temp>1</temp>\n",
                     {30, "1", 1.0, Failed::None, {}, {"<temp>1</temp>"}}},
        // A NUL ends the body: what follows it is never read.
        DocumentCase{"NulBeforeTheTemperature", QByteArray("<sky>30</sky>\r\n\0<temp>1</temp>\r\n", 32), skyOnly(30)}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- sky codes

struct SkyTextCase {
    const char *name;
    const char *text;
    std::optional<int> code; // absent: does not convert
};
void PrintTo(const SkyTextCase &c, std::ostream *os) { *os << c.name; }

class SkyCodeTextTest : public ::testing::TestWithParam<SkyTextCase>, WithDecimalSeparator { };

// The text sits between real tags, so a failure can only come from the text itself.
TEST_P(SkyCodeTextTest, ConvertsStrictlyOrFailsBeforeTheTemperature)
{
    const SkyTextCase &c = GetParam();
    // On success the reading goes on to the temperature and leaves its line. On failure it stops
    // at the sky line, records the raw text as unconverted and reads no temperature.
    const QByteArray skyLine = QByteArray("<sky>") + c.text + "</sky>";
    const LineList lines = feedLines(doc({skyLine, "<temp>5</temp>"}));
    if (c.code) {
        expectReading(lines, readFeed(lines), {*c.code, "5", 5.0, Failed::None, {}, {"<temp>5</temp>", "</weather>"}});
    } else {
        expectReading(lines, readFeed(lines),
                      {{},
                       {},
                       {},
                       Failed::SkyCode,
                       QString::fromLatin1(c.text),
                       {QString::fromLatin1(skyLine), "<temp>5</temp>", "</weather>"}});
    }
}

// Conversion is strictly decimal: "010" is 10, not octal 8, and signs are accepted. "2147483647"
// is the largest int and one more fails, as do decimals, exponents, hex and trailing letters.
INSTANTIATE_TEST_SUITE_P(
    Texts, SkyCodeTextTest,
    ::testing::Values(SkyTextCase{"Plain", "10", 10}, SkyTextCase{"LeadingZeroIsNotOctal", "010", 10},
                      SkyTextCase{"PlusSign", "+10", 10}, SkyTextCase{"Zero", "0", 0},
                      SkyTextCase{"MinusZero", "-0", 0}, SkyTextCase{"Negative", "-10", -10},
                      SkyTextCase{"LargestInteger", "2147483647", 2147483647}, SkyTextCase{"Empty", "", std::nullopt},
                      SkyTextCase{"Letters", "abc", std::nullopt}, SkyTextCase{"Decimal", "1.5", std::nullopt},
                      SkyTextCase{"Exponent", "1e2", std::nullopt}, SkyTextCase{"Hexadecimal", "0x10", std::nullopt},
                      SkyTextCase{"SignAlone", "+", std::nullopt}, SkyTextCase{"TrailingLetter", "10x", std::nullopt},
                      SkyTextCase{"BeyondInteger", "2147483648", std::nullopt},
                      SkyTextCase{"FarBeyondInteger", "99999999999", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- temperatures

struct TemperatureCase {
    const char *name;
    char separator;
    const char *text;
    std::optional<double> celsius; // absent: does not convert
};
void PrintTo(const TemperatureCase &c, std::ostream *os) { *os << c.name; }

// Not built on WithDecimalSeparator, because each case sets its own separator in the test body;
// m_saved is captured at construction, before that change, and TearDown restores it.
class TemperatureTextTest : public ::testing::TestWithParam<TemperatureCase> {
    QChar m_saved = decimalSeparator();

protected:
    void TearDown() override { setDecimalSeparator(m_saved); }
};

TEST_P(TemperatureTextTest, ConvertsWithTheUsersDecimalSeparator)
{
    const TemperatureCase &c = GetParam();
    // The separator decides whether point or comma counts: "2.5" converts with '.' and fails with
    // ','.
    setDecimalSeparator(QLatin1Char(c.separator));
    const QByteArray tempLine = QByteArray("<temp>") + c.text + "</temp>";
    const LineList lines = feedLines(doc({"<sky>10</sky>", tempLine}));
    const QString text = QString::fromLatin1(c.text);
    const QStringList left{QString::fromLatin1(tempLine), "</weather>"};
    // On failure, temperature still holds the text and unconverted repeats it; the lines left
    // start at the temperature line either way.
    if (c.celsius)
        expectReading(lines, readFeed(lines), {10, text, *c.celsius, Failed::None, {}, left});
    else
        expectReading(lines, readFeed(lines), {10, text, {}, Failed::Temperature, text, left});
}

// Exponents with either case of e convert ("+1.5e1" is 15). "5.", ".5", "1e", a lone sign, a
// trailing unit, a thousands comma and values beyond double range such as "1e400" all fail.
INSTANTIATE_TEST_SUITE_P(
    Texts, TemperatureTextTest,
    ::testing::Values(
        TemperatureCase{"Whole", '.', "20", 20.0}, TemperatureCase{"Point", '.', "2.5", 2.5},
        TemperatureCase{"Negative", '.', "-9.9", -9.9}, TemperatureCase{"SignAndExponent", '.', "+1.5e1", 15.0},
        TemperatureCase{"CapitalExponent", '.', "-1E1", -10.0},
        TemperatureCase{"CommaWherePointIsTheSeparator", '.', "2,5", std::nullopt},
        TemperatureCase{"ThousandsComma", '.', "1,000", std::nullopt},
        TemperatureCase{"NoDigitsAfterPoint", '.', "5.", std::nullopt},
        TemperatureCase{"NoDigitsBeforePoint", '.', ".5", std::nullopt},
        TemperatureCase{"ExponentWithoutDigits", '.', "1e", std::nullopt},
        TemperatureCase{"MinusAlone", '.', "-", std::nullopt},
        TemperatureCase{"UnitAfterTheNumber", '.', "20C", std::nullopt},
        TemperatureCase{"Letters", '.', "abc", std::nullopt}, TemperatureCase{"Overflow", '.', "1e400", std::nullopt},
        TemperatureCase{"NegativeOverflow", '.', "-1e400", std::nullopt},
        TemperatureCase{"CommaSeparator", ',', "2,5", 2.5}, TemperatureCase{"NegativeWithComma", ',', "-12,5", -12.5},
        TemperatureCase{"WholeWithComma", ',', "-3", -3.0},
        TemperatureCase{"PointWhereCommaIsTheSeparator", ',', "2.5", std::nullopt},
        TemperatureCase{"LongerPointWhereCommaIsTheSeparator", ',', "12.5", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- reading again

// A fetch that fails leaves the lines; the next tick reads what the last
// reading left of them.
struct AgainCase {
    const char *name;
    QByteArray document;
    Expected second;
};
void PrintTo(const AgainCase &c, std::ostream *os) { *os << c.name; }

class ReadAgainTest : public ::testing::TestWithParam<AgainCase>, WithDecimalSeparator { };

TEST_P(ReadAgainTest, SecondReadingStartsWhereTheFirstLeft)
{
    const AgainCase &c = GetParam();
    const LineList lines = feedLines(c.document);
    const Conditions first = readFeed(lines);
    // The second reading starts at first.rest on the same lines, as a tick does after a failed
    // fetch left the list.
    const Conditions second = readFeed(lines, first.rest);
    expectReading(lines, second, c.second);
    // A reading never leaves rest before the position it started from.
    EXPECT_GE(second.rest, first.rest);
}

// After a full reading, rest sits on the temperature line, which a fresh reading passes over while
// it looks for a sky line. After a bad sky code, rest stays on that line, so the failure repeats.
// After a bad temperature, the next sky and temperature pair is read.
INSTANTIATE_TEST_SUITE_P(Documents, ReadAgainTest,
                         ::testing::Values(
                             // The temperature is cleared, nothing else is read.
                             AgainCase{"AfterAFullReadingNothingIsLeft", doc({"<sky>21</sky>", "<temp>12</temp>"}), {}},
                             AgainCase{
                                 "AfterABadSkyCodeItFailsAgain",
                                 doc({"<sky>x</sky>", "<temp>3</temp>"}),
                                 {{}, {}, {}, Failed::SkyCode, "x", {"<sky>x</sky>", "<temp>3</temp>", "</weather>"}}},
                             AgainCase{"AfterABadTemperatureTheNextBlockIsRead",
                                       doc({"<sky>10</sky>", "<temp>meleg</temp>", "<sky>21</sky>", "<temp>5</temp>"}),
                                       {21, "5", 5.0, Failed::None, {}, {"<temp>5</temp>", "</weather>"}}},
                             AgainCase{"AfterAFullReadingALaterBlockIsRead",
                                       doc({"<sky>10</sky>", "<temp>1</temp>", "<sky>22</sky>", "<temp>2</temp>"}),
                                       {22, "2", 2.0, Failed::None, {}, {"<temp>2</temp>", "</weather>"}}},
                             AgainCase{"AfterAMissingTemperature", doc({"<sky>62</sky>"}), {}},
                             AgainCase{"OfAnEmptyDocument", QByteArray(), {}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ReadFeed, FromTheEndFindsNothing)
{
    const LineList lines = feedLines(doc({"<sky>10</sky>", "<temp>5</temp>"}));
    // Starting at lines.size() reads nothing, yet reachedTemperature stays true because no sky
    // code failed, and rest stays at the end.
    const Conditions r = readFeed(lines, lines.size());
    EXPECT_EQ(r.skyCode, std::nullopt);
    EXPECT_TRUE(r.reachedTemperature());
    EXPECT_EQ(r.temperature, std::nullopt);
    EXPECT_EQ(r.rest, lines.size());
}

} // namespace
