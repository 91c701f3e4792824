// The encodings of addresses and 16-bit numbers in the server commands, and the DNS command's texts.
#include <gtest/gtest.h>

#include <optional>

#include "device/DeviceReply.h"
#include "network/ServerLink.h"
#include "platform/Numbers.h"

namespace {

struct Case {
    const char* In;
    std::optional<const char*> Out;  // nullopt: refused or bad data
};

// Wraps the expectation as an optional QString, so a refusal matches only an empty result and a
// value matches only an equal text.
std::optional<QString> Expected(const Case& c) {
    if (!c.Out) return std::nullopt;
    return QString::fromUtf8(*c.Out);
}

// Each part becomes upper-case hex of at least two digits, and one semicolon ends the text. Only
// four parts are read and nothing bounds a part, so 300 gives 12C and -1 gives FFFFFFFF. An empty
// part followed by a dot within those four makes the result nullopt.
TEST(HexIPv4, EncodesEachPassAndRefusesALeadingDot) {
    const Case cases[] = {
        {"192.168.0.1", "C0A80001;"},
        {"10.0.0.255", "0A0000FF;"},
        {"0.0.0.0", "00000000;"},
        {"255.255.255.0", "FFFFFF00;"},
        {"1.2", "0102;"},
        {"7", "07;"},
        {"300.1.1.1", "12C010101;"},  // octets are not checked
        {"-1.0.0.0", "FFFFFFFF000000;"},
        {"1.2.3.4.5", "01020304;"},  // four passes, the rest ignored
        {"1.2.3.4.x", "01020304;"},
        {"1.2.3.4..", "01020304;"},
        {".1.2.3", std::nullopt},
        {"1..2.3", std::nullopt},
        {"1.2..3", std::nullopt},
        {"1.2.3..4", std::nullopt},
        {".", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexIPv4::Encode(QString::fromUtf8(c.In)), Expected(c)) << c.In;
}

TEST(HexIPv4, APartThatIsNotANumberRaisesTheConversionError) {
    for (const char* text : {"", "1.2.3.", "1.", "1.2.3.a", "a.1.1.1", "1.2.3.4a", "1,2.3.4", "1.x", "1 2.3.4.5"})
        EXPECT_THROW(HexIPv4::Encode(QString::fromUtf8(text)), EConvertError) << text;
}

// Only the first eight characters count, as four upper-case hex bytes. Fewer than eight, lower
// case, a blank or a non-hex letter give nullopt.
TEST(HexIPv4, DecodesTheFirstEightUpperCaseDigits) {
    const Case cases[] = {
        {"C0A80001", "192.168.0.1"},     {"C0A80001FF", "192.168.0.1"}, {"00000000", "0.0.0.0"},
        {"FFFFFFFF", "255.255.255.255"}, {"0A000007", "10.0.0.7"},      {"c0a80001", std::nullopt},
        {"C0A800", std::nullopt},        {"C0A8000", std::nullopt},     {"", std::nullopt},
        {"C0A8000G", std::nullopt},      {"C0 80001", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexIPv4::Decode(QString::fromUtf8(c.In)), Expected(c)) << c.In;
}

// The value goes out as 16 bits, low byte first, in four upper-case hex digits: 5000 is 0x1388,
// sent as 8813. Negative inputs are accepted, with -1 and -2 giving FFFF and -65537 giving FEFF.
// 65536 and above give nullopt.
TEST(Hex16LowFirst, EncodesLowByteFirstAndRefuses65536) {
    const Case cases[] = {
        {"0", "0000"},  {"1", "0100"},      {"5000", "8813"},        {"65535", "FFFF"},       {"60", "3C00"},
        {"30", "1E00"}, {"1441", "A105"},   {"3601", "110E"},        {"8080", "901F"},        {"-1", "FFFF"},
        {"-2", "FFFF"}, {"-65537", "FEFF"}, {"65536", std::nullopt}, {"70000", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex16LowFirst::Encode(QString::fromUtf8(c.In)), Expected(c)) << c.In;
}

// Any text that is not a plain integer throws; 8O holds the letter O, not a zero.
TEST(Hex16LowFirst, ATextThatIsNotANumberRaisesTheConversionError) {
    for (const char* text : {"", "8O", "50 00", "1.5", "x"})
        EXPECT_THROW(Hex16LowFirst::Encode(QString::fromUtf8(text)), EConvertError) << text;
}

// Decode swaps the first four hex digits back, so 901F gives 8080. Further characters are ignored,
// and fewer than four digits or a non-hex character give nullopt.
TEST(Hex16LowFirst, DecodesTheFirstFourUpperCaseDigits) {
    const Case cases[] = {
        {"8813", "5000"},   {"881300", "5000"},     {"0000", "0"},          {"FFFF", "65535"},
        {"0100", "1"},      {"3C00", "60"},         {"901F", "8080"},       {"881", std::nullopt},
        {"", std::nullopt}, {"88l3", std::nullopt}, {"8g13", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex16LowFirst::Decode(QString::fromUtf8(c.In)), Expected(c)) << c.In;
}

// Both texts start with the slot's number: 0, 1, 2 and 5 for the slots shown. A read sends 0 and
// no name. A set sends 1, then the name as given with %1 included, then 1 or 0 for whether the
// name is used.
TEST(DnsSettings, ReadAndSetTextsPerSlot) {
    EXPECT_EQ(DnsSettings::ReadFields(ServerSlot::Acquirer), QStringLiteral("0;0;;0;"));
    EXPECT_EQ(DnsSettings::ReadFields(ServerSlot::RemoteService), QStringLiteral("1;0;;0;"));
    EXPECT_EQ(DnsSettings::ReadFields(ServerSlot::ControlTapeStorage), QStringLiteral("2;0;;0;"));
    EXPECT_EQ(DnsSettings::ReadFields(ServerSlot::EthernetSales), QStringLiteral("5;0;;0;"));
    EXPECT_EQ(DnsSettings::SetFields(ServerSlot::Acquirer, QStringLiteral("acq.example"), true),
              QStringLiteral("0;1;acq.example;1;"));
    EXPECT_EQ(DnsSettings::SetFields(ServerSlot::EthernetSales, QString(), false), QStringLiteral("5;1;;0;"));
    EXPECT_EQ(DnsSettings::SetFields(ServerSlot::ControlTapeStorage, QStringLiteral("%1.сервер"), false),
              QStringLiteral("2;1;%1.сервер;0;"));
}

// Field 2 must be exactly 1: 01, 2, empty and a trailing blank all give false. A one-field reply
// also gives false and has an empty NameOf; otherwise NameOf returns field 1 whatever the flag.
TEST(DnsSettings, OnlyTheExactTextOneMeansUseTheName) {
    DeviceReply reply;
    const char* fields[] = {"0", "host.example", nullptr};
    reply.FieldCount = 3;
    reply.Fields[0] = fields[0];
    reply.Fields[1] = fields[1];
    for (const char* flag : {"1", "2", "01", "", "1 "}) {
        reply.Fields[2] = flag;
        EXPECT_EQ(DnsSettings::UsesName(&reply), QByteArray(flag) == "1") << flag;
        EXPECT_EQ(DnsSettings::NameOf(&reply), QStringLiteral("host.example"));
    }
    reply.FieldCount = 1;
    EXPECT_FALSE(DnsSettings::UsesName(&reply));
    EXPECT_EQ(DnsSettings::NameOf(&reply), QString());
}

// The password and a semicolon go in front of the fields, and the whole is encoded in code page
// 1251. A character outside that code page makes the result nullopt.
TEST(ServerCommandText, PasswordFirstInCodePage1251) {
    EXPECT_EQ(ServerCommandText(QStringLiteral("482917"), QStringLiteral("5;")), QByteArray("482917;5;"));
    EXPECT_EQ(ServerCommandText(QStringLiteral("1"), QStringLiteral("0;1;Ж;0;")), QByteArray("1;0;1;\xC6;0;"));
    EXPECT_EQ(ServerCommandText(QStringLiteral("1"), QStringLiteral("0;1;\u4E2D;0;")), std::nullopt);
}

}  // namespace
