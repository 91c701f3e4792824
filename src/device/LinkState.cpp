/*
 * Holds the one receiver, receive area and exchange state, and resets them together with the reply
 * record and LastApiReply.
 */
#include "device/LinkState.h"

#include "device/DeviceReply.h"
#include "device/Exchange.h"

constinit ReceiverRecord ReceiverInstance{};
constinit ReceiveArea ReceiveAreaInstance{};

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
