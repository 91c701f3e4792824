#pragma once
#include <QString>
#include <cstdint>

struct DeviceReply;

// What the data-transfer module, ID_DEV and acquirer session windows share.

// A DDMMYYhhmm text as DD-MM-YY hh:mm: ':', ' ', '-' and '-' go in before the 9th, 7th, 5th and 3rd character,
// in this order, each appended where the text is shorter.
QString DateTimeDisplay(const QString& text);

// The module's status byte: the first two characters of the field as hexadecimal digits. Only "0"-"9" and
// upper-case "A"-"F" count; any other character, and a missing one, counts as 0.
uint8_t ModemStatusByte(const QString& field);

// Sends a command with a parameter text made of window texts that have passed the field checks (so code page
// 1251 holds every character), and returns the reply record.
DeviceReply* SendTextCommand(int code, const QString& parameterText);
