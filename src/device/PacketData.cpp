/*
 * Decodes escaped packet text and hex fiscal-memory blocks, and encodes the F2h write field. Each
 * function works on a byte view and returns a new array, with no shared state.
 */
#include "device/PacketData.h"

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

DecodedPacket DecodePacketEscape(QByteArrayView text) {
    DecodedPacket packet;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\') {
            if (i + 1 == text.size()) {
                packet.Fault = PacketFault::LoneEscape;
                return packet;
            }
            // The byte wraps modulo 256. "\A" gives 01h, "\@" gives 00h, and "\0" (30h) gives F0h.
            c = static_cast<char>(static_cast<unsigned char>(text[++i]) - 0x40);
        }
        // The limit is tested before each append, so 200 bytes pass. A 201st reports TooLong and
        // keeps the first 200.
        if (packet.Bytes.size() == MaxPacketBytes) {
            packet.Fault = PacketFault::TooLong;
            return packet;
        }
        packet.Bytes.append(c);
    }
    return packet;
}

HexBlock DecodeFlashBlock(QByteArrayView hex, int count) {
    HexBlock block;
    for (int i = 0; i < count; ++i) {
        const qsizetype at = 2 * static_cast<qsizetype>(i);
        // The pair needs both digits inside the text. A lone trailing digit counts as missing.
        if (at + 1 >= hex.size()) {
            block.Complete = false;
            return block;
        }
        // HexValue accepts only '0'-'9' and 'A'-'F', so lower-case digits make the block
        // incomplete.
        const int low = HexValue(hex[at + 1]);
        const int high = HexValue(hex[at]);
        if (low < 0 || high < 0) {
            block.Complete = false;
            return block;
        }
        block.Bytes.append(static_cast<char>(high << 4 | low));
    }
    return block;
}

QByteArray FlashWriteField(QByteArrayView bytes) {
    // Bytes past the fiftieth are ignored. For example, AB 01 gives "AB01" followed by 96 '0'
    // characters.
    QByteArray field(2 * FlashBlockBytes, '0');
    for (qsizetype i = 0; i < bytes.size() && i < FlashBlockBytes; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        field[2 * i] = HexDigits[b >> 4];
        field[2 * i + 1] = HexDigits[b & 0x0F];
    }
    return field;
}
