#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

// Request frames: 01h LEN SEQ CMD text 05h BCC(4) 03h 00h, all bytes in one write.

// Control bytes of the link.
inline constexpr uint8_t Soh = 0x01;
inline constexpr uint8_t Etx = 0x03;
inline constexpr uint8_t StatusMark = 0x04;
inline constexpr uint8_t ChecksumMark = 0x05;
inline constexpr uint8_t Nak = 0x15;
inline constexpr uint8_t Syn = 0x16;

// LEN is one byte: 20h + n + 4 reaches FFh at n = 219.
inline constexpr int MaxParameterTextLength = 219;
inline constexpr int RequestFrameOverhead = 11;
inline constexpr int MaxRequestFrameSize = MaxParameterTextLength + RequestFrameOverhead;

// The SEQ byte a counter value gives: 20h + counter mod 95.
inline constexpr uint8_t SequenceByte(uint8_t counter) {
    return uint8_t(0x20 + counter % 95);
}

// The four checksum characters of a 16-bit sum, most significant nibble first, each nibble + 30h
// (so Ah..Fh become ':' .. '?').
void EncodeChecksum(uint16_t sum, uint8_t* out);

// Lays out the request frame for code, counter value and parameter text into frame; returns its length
// (text length + 11), or -1 when the text is longer than MaxParameterTextLength (nothing is written then).
int BuildRequestFrame(int code, uint8_t sequenceCounter, QByteArrayView text, uint8_t* frame);

// The same as bytes; empty when the text is too long.
QByteArray RequestFrame(int code, uint8_t sequenceCounter, QByteArrayView text);
