/*
 * Encodes request and reply frames and scans a receive buffer for one request. A request is 01h,
 * LEN, SEQ, CMD, text, 05h, four checksum characters, 03h and a trailing 00h. LEN counts LEN
 * through 05h plus 20h, and the checksum is the 16-bit sum of those same bytes. ScanRequest finds
 * 01h and uses LEN to predict where 05h and 03h must stand. It returns NeedMore, Frame or
 * Malformed with a Consumed count for the caller to drop. A checksum mismatch still returns Frame,
 * with ChecksumOk left false.
 */
#include "fakedevice/FakeFrames.h"

namespace fakedevice {

namespace {

// Read as unsigned, so bytes from 80h up do not turn negative.
uint8_t ByteAt(QByteArrayView bytes, qsizetype index) {
    return static_cast<uint8_t>(bytes[index]);
}

// The plain byte sum, kept to 16 bits.
uint16_t SumOf(QByteArrayView bytes) {
    unsigned sum = 0;
    for (char c : bytes)
        sum += static_cast<uint8_t>(c);
    return static_cast<uint16_t>(sum & 0xFFFF);
}

// Index just past the frame's end byte, with the 00h that follows a request when it has arrived.
qsizetype PastEnd(QByteArrayView buffer, qsizetype etx) {
    qsizetype past = etx + 1;
    if (past < buffer.size() && buffer[past] == '\0') ++past;
    return past;
}

// A frame that cannot be taken apart by its length byte ends at its first 03h; nothing before that is judged.
RequestScan MalformedUpToEtx(QByteArrayView buffer, qsizetype start) {
    // The search starts at start + 2, past 01h and LEN, so a LEN byte equal to 03h is not taken
    // for the end. With no 03h yet, the result stays NeedMore and Consumed stops at the 01h,
    // keeping the frame in the buffer.
    RequestScan scan;
    scan.Consumed = start;
    for (qsizetype i = start + 2; i < buffer.size(); ++i) {
        if (buffer[i] == Etx) {
            scan.What = RequestScan::Result::Malformed;
            scan.Consumed = PastEnd(buffer, i);
            scan.Raw = buffer.sliced(start, scan.Consumed - start).toByteArray();
            return scan;
        }
    }
    return scan;
}

}  // namespace

// For example, sum 1A3Fh gives the bytes 31 3A 33 3F.
QByteArray ChecksumChars(uint16_t sum) {
    QByteArray chars(4, '\0');
    for (int i = 0; i < 4; ++i)
        chars[i] = static_cast<char>(0x30 | ((sum >> (12 - 4 * i)) & 0x0F));
    return chars;
}

// LEN = text size + 4 + 20h, counting LEN, SEQ, CMD and 05h besides the text; a 10-byte text gives
// 2Eh. The checksum is taken after 05h is appended and skips only the 01h.
QByteArray EncodeRequest(uint8_t seq, uint8_t code, QByteArrayView text) {
    QByteArray frame;
    frame.append(Soh);
    frame.append(static_cast<char>(0x20 + text.size() + 4));
    frame.append(static_cast<char>(seq));
    frame.append(static_cast<char>(code));
    frame.append(text);
    frame.append(ChecksumMark);
    frame.append(ChecksumChars(SumOf(QByteArrayView(frame).sliced(1))));
    frame.append(Etx);
    frame.append('\0');
    return frame;
}

// With error code "0000" and no data, counted is 16 and LEN is 30h. Replies carry no trailing 00h,
// unlike requests.
QByteArray EncodeReply(uint8_t seq, uint8_t code, QByteArrayView errorCode, QByteArrayView data,
                       const StatusBytes& status) {
    // LEN counts the bytes from LEN through 05h, plus 20h.
    const qsizetype counted = 3 + errorCode.size() + 1 + data.size() + 1 + 6 + 1;
    QByteArray frame;
    frame.append(Soh);
    frame.append(static_cast<char>(0x20 + counted));
    frame.append(static_cast<char>(seq));
    frame.append(static_cast<char>(code));
    frame.append(errorCode);
    frame.append(';');
    frame.append(data);
    frame.append(StatusMark);
    for (uint8_t b : status)
        frame.append(static_cast<char>(b));
    frame.append(ChecksumMark);
    frame.append(ChecksumChars(SumOf(QByteArrayView(frame).sliced(1))));
    frame.append(Etx);
    return frame;
}

QByteArray JoinFields(const std::vector<QByteArray>& fields) {
    QByteArray data;
    for (const QByteArray& field : fields) {
        data.append(field);
        data.append(';');
    }
    return data;
}

// Empty fields between separators are kept: "a;;b" gives "a", "", "b". An empty text gives no
// fields.
std::vector<QByteArray> SplitFields(QByteArrayView text) {
    std::vector<QByteArray> fields;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == ';') {
            fields.push_back(text.sliced(start, i - start).toByteArray());
            start = i + 1;
        }
    }
    if (start < text.size()) fields.push_back(text.sliced(start).toByteArray());
    return fields;
}

// 7Eh wraps to 20h, since (7Eh - 20h + 1) % 95 is 0.
uint8_t NextSeq(uint8_t seq) {
    return static_cast<uint8_t>(0x20 + (seq - 0x20 + 1) % 95);
}

// Consumed is set to the 01h first, so junk before a frame is dropped even when the frame itself
// still needs more bytes. A LEN below 24h cannot hold even an empty text.
RequestScan ScanRequest(QByteArrayView buffer) {
    RequestScan scan;
    const qsizetype start = buffer.indexOf(Soh);
    if (start < 0) {
        scan.Consumed = buffer.size();  // junk between frames (and the 00h after a frame) is dropped
        return scan;
    }
    scan.Consumed = start;
    if (start + 1 >= buffer.size()) return scan;
    const int len = ByteAt(buffer, start + 1);
    if (len < 0x24) return MalformedUpToEtx(buffer, start);

    // For example, LEN 2Eh gives n = 10, so 05h belongs at start + 14 and 03h at start + 19.
    const qsizetype n = len - 0x24;
    const qsizetype mark = start + 4 + n;
    const qsizetype etx = start + 9 + n;
    if (etx >= buffer.size()) {
        // Shorter than its length byte says: an ending already here means the length is wrong.
        for (qsizetype i = start + 9; i < buffer.size(); ++i) {
            if (buffer[i] == Etx && buffer[i - 5] == ChecksumMark) return MalformedUpToEtx(buffer, start);
        }
        return scan;
    }
    if (buffer[mark] != ChecksumMark || buffer[etx] != Etx) return MalformedUpToEtx(buffer, start);

    scan.What = RequestScan::Result::Frame;
    scan.Consumed = PastEnd(buffer, etx);
    scan.Raw = buffer.sliced(start, scan.Consumed - start).toByteArray();
    scan.Seq = ByteAt(buffer, start + 2);
    scan.Code = ByteAt(buffer, start + 3);
    scan.Text = buffer.sliced(start + 4, n).toByteArray();
    unsigned received = 0;
    bool charsOk = true;
    // Every checksum character must lie between 30h and 3Fh. The low nibbles are assembled from
    // the most significant one and compared with the sum from LEN through 05h.
    for (qsizetype i = mark + 1; i < etx; ++i) {
        const uint8_t c = ByteAt(buffer, i);
        charsOk = charsOk && c >= 0x30 && c <= 0x3F;
        received = received * 16 + (c & 0x0F);
    }
    scan.ChecksumOk = charsOk && received == SumOf(buffer.sliced(start + 1, mark - start));
    return scan;
}

}  // namespace fakedevice
