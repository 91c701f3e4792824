#pragma once
#include "platform/Clock.h"

#include <QString>

// The platform's general text forms of a floating-point number and of a date and time.

// Shortest text of the value rounded to 15 significant digits, with "." as the decimal separator: fixed
// notation while the value has at most 15 digits before the point and is at least 0.0001, else
// scientific ("1E15", "-1.5E-6"). Infinities and NaN read "INF", "-INF" and "NAN".
QString FloatToText(double value);

// The time written with a date-time format: d dd ddd dddd ddddd (date) dddddd, m mm mmm mmmm (minutes right
// after an hour code), yy yyyy, h hh, n nn, s ss, z zzz, t tt, c, am/pm and a/p (12-hour clock), "/" and ":"
// as the separators "." and ":", text between single or double quotes as it stands. Codes are read in either
// case; every other character is copied.
QString FormatDateTimeText(const QString& format, const LocalTime& time);
