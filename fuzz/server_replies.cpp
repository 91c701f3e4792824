// Arbitrary reply data, decoded as the registrar's frame would be, read by the server, scheduler and internal log
// windows' rules: addresses, ports and periods read back, the DNS name, event dates and times, the log's queue
// length and listing line. Nothing overruns, and what is read back has the shape the windows show.
#include "FuzzSupport.h"
#include "device/Exchange.h"
#include "device/Receiver.h"
#include "device/ReplyDecoder.h"
#include "network/SchedulerTexts.h"
#include "network/ServerLink.h"
#include "platform/Cp1251.h"
#include "platform/Numbers.h"

#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace {

using fuzz::Check;

void CheckField(const QString& field) {
    if (const std::optional<QString> address = HexIPv4::Decode(field)) {
        const QStringList octets = address->split(u'.');
        Check(octets.size() == 4);
        for (const QString& octet : octets) {
            bool ok = false;
            const int value = octet.toInt(&ok);
            Check(ok && value >= 0 && value <= 255);
        }
    }
    if (const std::optional<QString> number = Hex16LowFirst::Decode(field)) {
        bool ok = false;
        const int value = number->toInt(&ok);
        Check(ok && value >= 0 && value <= 0xFFFF);
    }
    const QString trimmed = TrimBelow33(field);
    Check(trimmed.isEmpty() || (trimmed.front().unicode() >= 33 && trimmed.back().unicode() >= 33));
    Check(field.contains(trimmed));
    (void)EventTimeText(field);
    try {
        (void)EventDateText(field);
    } catch (const EConvertError&) {
        // A year that is not a number: the window reports it.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputBytes input(data, size);
    const uint8_t code = input.Next(0x8B);
    const QByteArray body = input.Rest();
    ResetDeviceLinkState();
    TheDeviceReply().SentCommandCode = code;
    PrepareReceiverForSend();
    LoadReceiveBuffer(fuzz::ReplyFrame(0x21, "0000", body));
    while (ReceiveNextByte() == 1) {
    }
    DecodeReply();
    const DeviceReply* reply = &TheDeviceReply();
    fuzz::CheckReplyRecord(true);

    for (int i = 0; i <= reply->FieldCount && i < MaxReplyFields; ++i)
        CheckField(FieldText(reply, i));
    (void)LogQueueLength(reply);
    const QString line = LogRecordLine(reply);
    Check(line.count(u';') >= 9);
    const QString name = DnsSettings::NameOf(reply);
    Check(name == FieldText(reply, 1));
    Check(DnsSettings::UsesName(reply) == (FieldText(reply, 2) == QStringLiteral("1")));
    return 0;
}
