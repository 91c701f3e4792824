#pragma once
#include <QString>

#include "network/ServerLink.h"
#include "network/ServerSettingsFile.h"

#include <QStringList>
#include <optional>
#include <vector>

struct DeviceReply;
class TEdit;
class TCheckBox;
class TOpenDialog;
class TSaveDialog;

// Steps every server window takes the same way, each with its own texts.

// Sends one server command with the password field first, and keeps the reply as the last one. A text that
// cannot go out (the window checks before its first command) sends nothing and gives the record of a request
// not sent, which says why.
DeviceReply* SendServerCommand(int code, const QString& password, const QString& fields);

// Whether the DNS command that SetDnsSettings would send fits a request frame with this password; shows the
// refusal naming the control otherwise. Windows check it before their first command, so that a run never sends
// its second write after a DNS command that could not go out.
bool DnsSettingsFit(ServerSlot slot, const QString& password, const TEdit* name, const TCheckBox* useName,
                    const QString& control);

// The texts of a window's DNS step: the message of a missing reply and the title of a failure.
struct DnsStepTexts {
    QString Timeout;
    QString FailureTitle;  // shown as "<title>:\n  <error text>"
};

// Reads the slot's DNS settings into the name edit and the use box: both are emptied, then filled only when
// the registrar answered with success. A missing reply shows the time-out text and then the failure.
DeviceReply* ReadDnsSettings(ServerSlot slot, const QString& password, TEdit* name, TCheckBox* useName,
                             const DnsStepTexts& texts);
// Sets the slot's DNS settings from the name edit and the use box and shows what went wrong; the window goes
// on with its second write whatever the reply.
DeviceReply* SetDnsSettings(ServerSlot slot, const QString& password, const TEdit* name, const TCheckBox* useName,
                            const DnsStepTexts& texts);

// Commands 96h and 95h: the address, port and period of a server chosen by their first field.
inline constexpr int SetServerParams = 0x95;
inline constexpr int GetServerParams = 0x96;

// The edits a 96h read fills and the texts it shows.
struct ServerParamsRead {
    TEdit* Address;
    TEdit* Port;
    TEdit* Period;
    TEdit* ErrorCode;
    QString Timeout;
    QString FailureTitle;
    QString BadData;
};
// Reads 96h for the first field: a missing reply changes nothing; otherwise the error code is shown and the
// three edits are emptied, then filled in order until a failure or a bad field stops the read. true when all
// three were filled.
bool ReadServerParams(const QString& password, const QString& first, const ServerParamsRead& read);

// The fields of 95h after the password, or nullopt after the window's message for an address or a port that
// cannot go out. An address part or a port that is not a number throws EConvertError.
std::optional<QString> ServerParamsFields(const QString& first, const QString& address, const QString& port,
                                          const QString& period, const QString& badAddress);

// Saves the window's lines to the file the operator chooses. A cancelled dialog shows "Файл не выбран. Ошибка."
// and a file that cannot be written its message; nothing is written then.
void SaveServerSettings(TSaveDialog& dialog, const std::vector<ServerSettingsFile::Value>& lines);
// Loads the lines of the file the operator chooses by the window's layout; nullopt (after the message) when the
// dialog was cancelled or the file cannot be used, and the window then changes nothing.
std::optional<QStringList> LoadServerSettings(TOpenDialog& dialog, const std::vector<ServerSettingsFile::Line>& layout,
                                              int required);
