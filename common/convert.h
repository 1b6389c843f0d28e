#pragma once
// Text-to-number conversions with the run time's strict rules.
#include <QString>

#include <optional>

namespace nimbora {

// Whole text must be one integer: leading blanks, a sign and leading zeros
// are allowed (010 is ten, never octal). None when it is not.
std::optional<int> toInteger(const QString &text);

// Real number in the process-wide number format: optional leading blanks,
// sign, digits, optionally the decimal separator and digits, optionally an
// exponent, optional trailing blanks. Only the configured decimal separator
// is accepted. None when it is not one, or lies beyond a double.
std::optional<double> toReal(const QString &text);

// What the run time says of a text that does not convert:
// "'%s' is not a valid integer value", "'%s' is not a valid floating point
// value".
QString notIntegerMessage(const QString &text);
QString notRealMessage(const QString &text);

// The same conversions for callers that stop at the first value that does
// not convert: they throw ConvertError with the message above.
int StrToInt(const QString &text);
double StrToFloat(const QString &text);

// The decimal separator used by StrToFloat. Taken from the user's numeric
// locale by initLocaleFormats(); tests set it directly.
QChar decimalSeparator();
void setDecimalSeparator(QChar separator);

// The user's long time format as a strftime pattern (nl_langinfo(T_FMT)).
QString longTimeFormat();
void setLongTimeFormat(const QString &strftimePattern);

// Reads both formats from the environment's locale (LC_NUMERIC, LC_TIME).
void initLocaleFormats();

// A time of day formatted with the long time format.
QString formatLongTime(int hour, int minute, int second);

} // namespace nimbora
