/*
 * Lays out request frames. BuildRequestFrame fills a caller's buffer of at least
 * MaxRequestFrameSize bytes. RequestFrame builds into such a buffer on its stack and copies out
 * exactly the bytes written.
 */
#include "device/Frame.h"

// Each nibble is shifted into the digits and above, so 12AFh gives '1', '2', ':', '?'.
void EncodeChecksum(uint16_t sum, uint8_t* out) {
    out[0] = uint8_t(0x30 | ((sum >> 12) & 0x0F));
    out[1] = uint8_t(0x30 | ((sum >> 8) & 0x0F));
    out[2] = uint8_t(0x30 | ((sum >> 4) & 0x0F));
    out[3] = uint8_t(0x30 | (sum & 0x0F));
}

int BuildRequestFrame(int code, uint8_t sequenceCounter, QByteArrayView text, uint8_t* frame) {
    const qsizetype n = text.size();
    if (n > MaxParameterTextLength) return -1;
    frame[0] = Soh;
    // LEN counts the text plus four from 20h, so a 10-byte text gives 20h + 14 = 2Eh.
    frame[1] = uint8_t(0x20 + n + 4);
    frame[2] = SequenceByte(sequenceCounter);
    frame[3] = uint8_t(code);
    for (qsizetype i = 0; i < n; ++i)
        frame[4 + i] = uint8_t(text[i]);
    frame[4 + n] = ChecksumMark;
    // The sum covers LEN through the 05h mark and leaves out the 01h. Only its low 16 bits reach
    // the checksum characters.
    uint32_t sum = 0;
    for (qsizetype i = 1; i <= 4 + n; ++i)
        sum += frame[i];
    EncodeChecksum(uint16_t(sum), frame + 5 + n);
    frame[9 + n] = Etx;
    frame[10 + n] = 0x00;
    // The length includes the trailing 00h, so an empty text gives 11.
    return int(n + RequestFrameOverhead);
}

QByteArray RequestFrame(int code, uint8_t sequenceCounter, QByteArrayView text) {
    uint8_t frame[MaxRequestFrameSize];
    const int length = BuildRequestFrame(code, sequenceCounter, text, frame);
    if (length < 0) return {};
    return QByteArray(reinterpret_cast<const char*>(frame), length);
}
