/*
 * Converts text to integers and reals strictly, and formats a time of day, using a decimal
 * separator and a time pattern held as process-wide state. toInteger and toReal return nothing on
 * any malformed or out-of-range text, and StrToInt and StrToFloat turn that into a ConvertError
 * with the matching message. initLocaleFormats takes the separator and pattern from the user's
 * locale, and the setters replace them. toReal and formatLongTime read them on every call, so they
 * must be set before those calls.
 */
#include "convert.h"
#include "errors.h"

#include <langinfo.h>
#include <clocale>
#include <ctime>
#include <limits>

namespace nimbora {

namespace {

// These defaults hold until initLocaleFormats or a setter changes them.
QChar g_decimalSeparator = QLatin1Char('.');
QString g_longTimeFormat = QStringLiteral("%H:%M:%S");

// Only space and tab count as blanks, so any other whitespace fails a conversion.
bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

} // namespace

QString notIntegerMessage(const QString &text) { return QStringLiteral("'%1' is not a valid integer value").arg(text); }

QString notRealMessage(const QString &text)
{
    return QStringLiteral("'%1' is not a valid floating point value").arg(text);
}

std::optional<int> toInteger(const QString &text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // Returns nothing for empty text, only blanks, or a sign alone. Unlike toReal, trailing blanks
    // are not skipped, so "12 " fails.
    if (i == n)
        return std::nullopt;
    qint64 value = 0;
    for (; i < n; ++i) {
        if (!isDigit(text[i]))
            return std::nullopt;
        value = value * 10 + (text[i].unicode() - '0');
        // The limit is INT_MAX + 1 so that "-2147483648" passes here and is kept after negation,
        // while "2147483648" is refused at the range check below. Checking after each digit also
        // keeps the qint64 from overflowing on long digit runs.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(value);
}

std::optional<double> toReal(const QString &text)
{
    const int n = text.size();
    int i = 0;
    while (i < n && isBlank(text[i]))
        ++i;
    QByteArray number; // rebuilt in the C locale's form for strtod
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        number += char(text[i++].unicode());
    const int digitsStart = i;
    while (i < n && isDigit(text[i]))
        number += char(text[i++].unicode());
    // At least one digit must come before the separator, so ".5" fails.
    if (i == digitsStart)
        return std::nullopt;
    // The separator is the configured one. With ',' the text "-4,5" is rebuilt as "-4.5" and gives
    // -4.5, and "4.5" then fails at the end check.
    if (i < n && text[i] == g_decimalSeparator) {
        ++i;
        const int fractionStart = i;
        number += '.';
        while (i < n && isDigit(text[i]))
            number += char(text[i++].unicode());
        // A separator must be followed by a digit, so "4." fails.
        if (i == fractionStart)
            return std::nullopt;
    }
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        number += 'e';
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            number += char(text[i++].unicode());
        const int expStart = i;
        while (i < n && isDigit(text[i]))
            number += char(text[i++].unicode());
        // An exponent needs digits, so "1e" and "1e+" fail.
        if (i == expStart)
            return std::nullopt;
    }
    while (i < n && isBlank(text[i]))
        ++i;
    if (i != n)
        return std::nullopt;
    bool ok = false;
    const double value = QString::fromLatin1(number).toDouble(&ok); // C locale
    if (!ok)
        return std::nullopt;
    return value;
}

int StrToInt(const QString &text)
{
    if (const std::optional<int> value = toInteger(text))
        return *value;
    throw ConvertError(notIntegerMessage(text));
}

double StrToFloat(const QString &text)
{
    if (const std::optional<double> value = toReal(text))
        return *value;
    throw ConvertError(notRealMessage(text));
}

QChar decimalSeparator() { return g_decimalSeparator; }
void setDecimalSeparator(QChar separator) { g_decimalSeparator = separator; }

QString longTimeFormat() { return g_longTimeFormat; }
void setLongTimeFormat(const QString &pattern) { g_longTimeFormat = pattern; }

void initLocaleFormats()
{
    // Read the user's choices without changing the process's C locale for
    // the rest of the program.
    const char *oldNumeric = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because the string setlocale returns may be overwritten by the next
    // setlocale call.
    const std::string savedNumeric = oldNumeric ? oldNumeric : "C";
    const char *oldTime = std::setlocale(LC_TIME, nullptr);
    const std::string savedTime = oldTime ? oldTime : "C";

    // An empty name selects the environment's locale; if that fails, the current separator stays.
    if (std::setlocale(LC_NUMERIC, "")) {
        const char *radix = nl_langinfo(RADIXCHAR);
        const QString r = QString::fromLocal8Bit(radix ? radix : ".");
        if (!r.isEmpty())
            g_decimalSeparator = r.at(0);
    }
    if (std::setlocale(LC_TIME, "")) {
        const char *fmt = nl_langinfo(T_FMT);
        if (fmt && *fmt)
            g_longTimeFormat = QString::fromLocal8Bit(fmt);
    }
    std::setlocale(LC_NUMERIC, savedNumeric.c_str());
    std::setlocale(LC_TIME, savedTime.c_str());
}

QString formatLongTime(int hour, int minute, int second)
{
    std::tm tm{};
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A valid date (1 January 2000) lets a pattern with date fields format without invalid fields.
    tm.tm_mday = 1;
    tm.tm_year = 100;
    char buffer[128];
    const QByteArray pattern = g_longTimeFormat.toLocal8Bit();
    // strftime returns 0 when the result does not fit in 128 bytes, which gives an empty string.
    const size_t len = std::strftime(buffer, sizeof buffer, pattern.constData(), &tm);
    return QString::fromLocal8Bit(buffer, int(len));
}

} // namespace nimbora
