#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The exchange log (WriteLogEntry, SetLogFileName and CloseSerialPort are declared in Exchange.h).

// The text "***" that stands for a secret in the log; fixed, so that its length tells nothing.
inline constexpr char MaskedSecret[] = "***";

// Where a secret travels: in the parameter text of a request, or in the data part of the reply to it.
enum class SecretSide { Request, Reply };

// A field of a command that carries a password or a key. Fields count from 0 and end at ';': field 0 of a
// request is the access password, field 0 of a reply the first field after its error code.
struct SecretField {
    int Code;  // the command code, or AnyCommand
    SecretSide Side;
    int Field;
    const char* What;
};
inline constexpr int AnyCommand = -1;

// Every password and key that a command sends or reads back, whoever sends it (a window, the console, the
// monitor, a script): the log shows each of them as "***". The frames sent and received are never changed.
inline constexpr SecretField SecretFields[] = {
    {AnyCommand, SecretSide::Request, 0, "access password (also the current one 35h replaces)"},
    {0x2B, SecretSide::Request, 1, "new programming password"},
    {0x2B, SecretSide::Request, 2, "new reports password"},
    {0x2B, SecretSide::Request, 3, "new administrator password"},
    // The console's template for 2Bh has a fourth mode password.
    {0x2B, SecretSide::Request, 4, "fourth mode password"},
    {0x2F, SecretSide::Request, 2, "operator password"},
    {0x35, SecretSide::Request, 1, "new password of the maintenance reminder"},
    {0x40, SecretSide::Request, 2, "new tax-inspector password"},
    {0xBA, SecretSide::Request, 4, "WiFi key"},
    {0xBB, SecretSide::Reply, 3, "WiFi key"},
};

// Whether field of a request with that code (Side Request) or of its reply (Side Reply) is a secret.
bool IsSecretField(int code, SecretSide side, int field);

// The parameter text as the request entry of the log shows it: every secret field of the request replaced by
// "***". A last field without its ';' is masked as well.
QByteArray MaskedParameterText(int code, QByteArrayView text);

// The received bytes as the reply entry of the log shows them: every secret field of the reply to that command
// replaced by "***", in every frame the bytes hold (junk or a broken frame before the answer may carry one too).
QByteArray MaskedReplyBytes(int code, QByteArrayView raw);

// The date and time of an entry, "%2d-%02d-%4d %2d:%02d:%02d" from the platform clock.
QByteArray LogTimestamp();

// The file the log goes to: where its first entry went, else the current directory and the log's name; empty
// while logging is off.
QString ExchangeLogPath();

// Opens the log as an entry would (creating it when missing, never cutting it): empty when it can be written,
// else why it cannot, in the program's words. Empty while logging is off.
QString ExchangeLogProblem();
