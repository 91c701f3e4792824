#include "device/LinkState.h"

#include "device/DeviceReply.h"
#include "device/Exchange.h"

ReceiverRecord& Receiver() {
    static ReceiverRecord record;
    return record;
}

ReceiveArea& ReceiveBufferArea() {
    static ReceiveArea area;
    return area;
}

ExchangeState& LinkState() {
    static ExchangeState state;
    return state;
}

void ResetDeviceLinkState() {
    Receiver() = ReceiverRecord{};
    ReceiveBufferArea() = ReceiveArea{};
    LinkState() = ExchangeState{};
    TheDeviceReply() = DeviceReply{};
    LastApiReply = nullptr;
}
