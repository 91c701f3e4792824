#pragma once
#include "device/DeviceReply.h"

#include <QString>

// Judges one reply: true when it came whole and its error code is "0000" (text then empty); otherwise false
// with the text to show: the time-out text for a missing reply, a text of its own for a NAK, a checksum that
// differs and an error code that is not four hexadecimal digits, else the heading and description of the
// error group and sub-code (empty for a group without texts). The text is always assigned.
// A request that was refused and never sent gets the text of its reason, never the time-out text.
bool DecodeDeviceError(DeviceReply reply, QString& text);

// Why a request did not go out, as the windows show it ("Команда не отправлена: ..."); empty for None.
QString NotSentText(NotSentReason reason);

// Texts of the judgements that come before the error code.
extern const char* const DeviceTimeoutText;       // "Таймаут устройства! Ошибка!"
extern const char* const DeviceNakText;           // the registrar refused the request frame
extern const char* const DeviceChecksumText;      // the reply's checksum differs
extern const char* const DeviceBadErrorCodeText;  // the error code is not four hexadecimal digits
