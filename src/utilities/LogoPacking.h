#pragma once
#include <QByteArray>
#include <QImage>
#include <QStringList>
#include <cstdint>

// A logo as the registrar takes it: one bit a point, rows top first, the first point of a byte in its most
// significant bit, each row padded to a byte with 0 bits. A point prints (1) unless its colour is exactly white;
// points past the picture print too.

// Bytes of a packed logo of this size (no overflow for any int sizes; 0 for a size of 0 or less).
int64_t PackedLogoBytes(int width, int height);
QByteArray PackLogo(const QImage& picture, int width, int height);

// The packed logo in chunks of 24 bytes, each as 48 upper-case hex digits; the last padded with "0".
inline constexpr int LogoChunkBytes = 24;
QStringList LogoChunks(const QByteArray& packed);
