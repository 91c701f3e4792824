#pragma once
#include <QByteArray>
#include <QByteArrayView>

// The data formats of block transfers: packet data of the data source and fiscal memory blocks.

// ---- Packet data

// In packet data a backslash escapes the character after it, which stands for (c - 40h) mod 256; every other
// character stands for itself. One packet carries at most this many bytes.
inline constexpr int MaxPacketBytes = 200;

enum class PacketFault { None, LoneEscape, TooLong };
struct DecodedPacket {
    QByteArray Bytes;
    PacketFault Fault = PacketFault::None;
};
DecodedPacket DecodePacketEscape(QByteArrayView text);

// ---- Fiscal memory blocks

inline constexpr int FlashBlockBytes = 50;

// The first `count` pairs of upper-case hex digits of an F1h block; Complete is false when a pair holds any
// other character or the text ends before `count` pairs, and Bytes then holds the pairs before it.
struct HexBlock {
    QByteArray Bytes;
    bool Complete = true;
};
HexBlock DecodeFlashBlock(QByteArrayView hex, int count);

// The 100-digit data field of F2h: the bytes as upper-case hex, then "0" up to 100 digits.
QByteArray FlashWriteField(QByteArrayView bytes);
