/*
 * Packs a picture into the registrar's one-bit logo layout and splits the packed bytes into hex
 * chunks for sending. PackLogo sizes its zeroed buffer with PackedLogoBytes, and LogoChunks takes
 * its output.
 */
#include "utilities/LogoPacking.h"

int64_t PackedLogoBytes(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    // For example, width 10 and height 3 give (10 + 7) / 8 = 2 bytes a row and 6 bytes in all.
    return static_cast<int64_t>(height) * ((static_cast<int64_t>(width) + 7) / 8);
}

QByteArray PackLogo(const QImage& picture, int width, int height) {
    const int64_t rowBytes = width > 0 ? (static_cast<int64_t>(width) + 7) / 8 : 0;
    QByteArray packed(static_cast<qsizetype>(PackedLogoBytes(width, height)), '\0');
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        const bool rowInside = y < image.height();
        const auto* line = rowInside ? reinterpret_cast<const QRgb*>(image.constScanLine(y)) : nullptr;
        for (int x = 0; x < width; ++x) {
            // Only the colour bits are compared, so alpha does not matter. A point outside the
            // picture never counts as white, so its bit is set.
            const bool white = rowInside && x < image.width() && (line[x] & 0xFFFFFFu) == 0xFFFFFFu;
            if (!white) packed[static_cast<qsizetype>(y * rowBytes + x / 8)] |= static_cast<char>(0x80 >> (x % 8));
        }
    }
    return packed;
}

QStringList LogoChunks(const QByteArray& packed) {
    QStringList chunks;
    for (qsizetype at = 0; at < packed.size(); at += LogoChunkBytes) {
        QString digits = QString::fromLatin1(packed.mid(at, LogoChunkBytes).toHex().toUpper());
        // Only a short last chunk gets zeros: 30 bytes give one full chunk and a 6-byte chunk of
        // 12 digits plus 36 zeros.
        digits.append(QString(2 * LogoChunkBytes - digits.size(), QLatin1Char('0')));
        chunks << digits;
    }
    return chunks;
}
