#pragma once
// Text-to-number conversions with the run time's strict rules.
#include <QString>

namespace nimbora {

// Whole text must be one integer: leading blanks, a sign and leading zeros
// are allowed (010 is ten, never octal). Throws ConvertError
// "'%s' is not a valid integer value".
int StrToInt(const QString &text);

// Real number in the process-wide number format: optional leading blanks,
// sign, digits, optionally the decimal separator and digits, optionally an
// exponent, optional trailing blanks. Only the configured decimal separator
// is accepted. Throws ConvertError "'%s' is not a valid floating point value".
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
