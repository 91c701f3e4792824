#pragma once
#include <QByteArray>
#include <QByteArrayView>

// The exchange log (WriteLogEntry, SetLogFileName and CloseSerialPort are declared in Exchange.h).

// The text "***" that stands for a secret in the log; fixed, so that its length tells nothing.
inline constexpr char MaskedSecret[] = "***";

// The parameter text as the request entry of the log shows it: the access password (the first field) and the
// new passwords of 2Bh (fields 1 to 3), 2Fh (field 2) and 35h (field 1) and the WiFi key of BAh (field 4) replaced by
// "***". Fields end at ';'; a last field without its ';' is masked as well. The frame sent is never changed.
QByteArray MaskedParameterText(int code, QByteArrayView text);

// The received bytes as the reply entry of the log shows them: the WiFi key of a BBh reply (field 3 of its data)
// replaced by "***"; every other reply unchanged.
QByteArray MaskedReplyBytes(int code, QByteArrayView raw);

// The date and time of an entry, "%2d-%02d-%4d %2d:%02d:%02d" from the platform clock.
QByteArray LogTimestamp();
