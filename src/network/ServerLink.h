#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

struct DeviceReply;

// How the server windows put addresses, ports and periods into parameter texts and read them back from
// replies, and the DNS command they all share. No widgets here: the windows show the messages.

// An IPv4 address as two upper-case hex digits per octet, first octet first.
namespace HexIPv4 {
// The field for a parameter text, its ";" included: "192.168.0.1" gives "C0A80001;". The address is taken in
// at most four passes at its dots; an empty part before a dot refuses it (nullopt: the window shows its address
// message). A part that is not a decimal integer throws EConvertError. Octets are not checked against 0-255:
// "300" goes out as "12C", -1 as "FFFFFFFF"; fewer parts give fewer octets and a fifth part is ignored.
std::optional<QString> Encode(const QString& address);
// The dotted decimal address of a reply field's first eight characters; nullopt when the field is shorter or
// holds anything but "0"-"9" and "A"-"F" there.
std::optional<QString> Decode(const QString& field);
}  // namespace HexIPv4

// A 16-bit number (port, period) as four upper-case hex digits, low byte first: 5000 (1388h) is "8813".
namespace Hex16LowFirst {
// The four digits, without the ";" that ends the field; nullopt for 65536 or more (the window's message for
// that field). A text that is not a decimal integer throws EConvertError. A negative value takes the low
// half of its 32-bit pattern: -1 gives "FFFF".
std::optional<QString> Encode(const QString& number);
// The decimal text of a reply field's first four characters read low byte first; nullopt for bad data.
std::optional<QString> Decode(const QString& field);
}  // namespace Hex16LowFirst

// The server whose DNS name a DnsSettings command reads or sets.
enum class ServerSlot {
    Acquirer = 0,
    RemoteService = 1,
    ControlTapeStorage = 2,
    EthernetSales = 5,
};

// Command BFh: the DNS name of one server and whether the registrar uses it.
namespace DnsSettings {
inline constexpr int Command = 0xBF;
// The fields after the password: "<slot>;0;;0;".
QString ReadFields(ServerSlot slot);
// The fields after the password: "<slot>;1;<name>;<1 or 0>;". The name goes out as it stands: the window
// refuses a name that would break the text before it sends anything.
QString SetFields(ServerSlot slot, const QString& name, bool useName);
// What a successful read reports: the name in field 1; only the exact text "1" in field 2 means "use it".
QString NameOf(const DeviceReply* reply);
bool UsesName(const DeviceReply* reply);
}  // namespace DnsSettings

// The parameter text of a server command: the password, ";", then the fields as given (each already ended by
// its ";"), in code page 1251; nullopt when a character cannot go out (the window checks before it sends).
std::optional<QByteArray> ServerCommandText(const QString& password, const QString& fields);
