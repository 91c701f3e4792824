#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

struct DeviceReply;

// Texts of the scheduler, internal log and WiFi windows that need no widgets: how replies are shown and what
// goes into parameter texts and the saved log.

// ---- Scheduled events (8Bh replies and 8Ah requests)

// A DDMMYY start date as "DD.MM.20YY". The year digits must be a number: EConvertError otherwise.
QString EventDateText(const QString& field);
// An HHMM time or period as "HH:MM" (a missing field shows as a lone ":").
QString EventTimeText(const QString& field);
// The HHMM of a time edit's "H:MM" or "HH:MM" text: a one-digit hour gets its leading zero, so that the
// registrar always receives four digits; a text without a colon loses its third character.
QString HHMMOfTimeText(const QString& text);

// ---- Internal log (DFh)

// The queue length that the reply to record 1 reports in field 3; a missing or non-numeric field gives 0.
int LogQueueLength(const DeviceReply* reply);
// A field with every character below 33 (blanks and control characters) removed from both ends.
QString TrimBelow33(const QString& field);
// The listing line of one record: fields 0, 1, 4 and 5 as received, then 6 to 10 trimmed, each followed by ";".
QString LogRecordLine(const DeviceReply* reply);
// Writes the lines to path in code page 1251, each ended by CR LF, without a byte-order mark, replacing a
// file of that name. The whole file or nothing: an empty result on success, otherwise the message to show.
QString SaveLogLines(const QString& path, const QStringList& lines);

// ---- WiFi (BAh)

// The fields of the write after the access password: "<ssid>;<mode>;<cipher>;<key>;" (-1: no item chosen).
QString WiFiCommandLine(const QString& ssid, int mode, int cipher, const QString& key);
