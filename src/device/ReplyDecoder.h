#pragma once
#include <cstdint>

#include "device/DeviceReply.h"

// Fills the reply record from what the receiver collected and returns FieldCount.
//
// StatusFlags: NoReply when no frame ended with 03h; else NakReceived when a NAK came; else ChecksumMismatch
// when the checksum differs or the frame was cut short by an early 03h (its checksum cannot be trusted, even
// when the stale sum happens to match); else the status bits of the six status bytes.
// With NoReply the record carries nothing of an earlier reply: an empty ErrorCode, no fields.
int DecodeReply();

// The StatusFlags bits that the six status bytes give (bit 7 of each byte ignored).
uint32_t StatusBitsOf(const uint8_t statusBytes[6]);

// Makes the record report a missing reply for the given code without any exchange: the refusals of the
// exchange and a reconnect use it. Nothing of the previous reply is left in it.
void ReportNoReply(int code);
// Makes the record report a request that was refused and never sent, for the given code and reason. Nothing of
// the previous reply is left in it, so no window can take an earlier answer for this command's.
void ReportNotSent(int code, NotSentReason reason);
