#pragma once

#include <QString>

struct DeviceReply;

// How every window judges a reply and reports a failed step, in one place.

// Judges a reply as the error decoder does, a missing record as a reply that did not arrive: true for success,
// else false with the text to show.
bool JudgeReplyRecord(const DeviceReply* reply, QString& text);

// The message of a failed step: its title, a colon, a line break and two blanks, then the error text.
QString FailureMessage(const QString& title, const QString& errorText);

// Judges the reply and, when it failed, shows FailureMessage(title, error text). true when it failed.
bool ReportFailure(const DeviceReply* reply, const QString& title);
