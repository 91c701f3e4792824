#pragma once
#include "device/LinkState.h"

#include <QByteArrayView>

// The byte-driven receiver that assembles one reply frame:
// 01h LEN SEQ CMD code ';' data 04h S0..S5 05h BCC(4) 03h; NAK (15h) and SYN (16h) come as single bytes.

// Takes the next byte of the receive buffer and feeds it to the receiver: 1 when a byte was taken, 0 when the
// buffer was empty. The receiver keeps its state when the buffer runs dry, so a frame may arrive in pieces.
int ReceiveNextByte();

// One handler per state, indexed by RxState.
using RxStateHandler = void (*)();
extern const RxStateHandler RxStateHandlers[RxStateCount];

// Before a request goes out: nothing of a received frame (see ForgetReceivedFrame), no SYN counted.
void PrepareReceiverForSend();

// Forgets what the receiver took from frames so far: status bytes zero, data text and error code empty, no end
// seen, no marks. A reply that then brings no frame of its own cannot show an earlier frame's code or fields.
void ForgetReceivedFrame();

// Drops whatever the receiver holds: back to RxIdle, no frame under way, no bytes left in the buffer.
void RestartReceiver();

// Puts bytes into the receive buffer as one read does (at most ReceiveBufferSize of them); returns the count.
int LoadReceiveBuffer(QByteArrayView bytes);

// RawReceived of the reply record emptied (its write position back to 0).
void ClearRawReceived();
