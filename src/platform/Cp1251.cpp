#include "platform/Cp1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr const char* kCodePage = "windows-1251";

// Setting up a decoder costs far more than decoding a reply's few bytes, and every reply field is decoded, so
// each thread keeps one. It is stateless: nothing of one text carries over into the next.
QStringDecoder& Decoder() {
    thread_local QStringDecoder decoder(kCodePage, QStringConverter::Flag::Stateless);
    return decoder;
}

// Whole text in one pass; nullopt when any character has no byte in the code page. A fresh encoder each time,
// so that its error count is this text's alone.
std::optional<QByteArray> EncodeExactly(QStringView text) {
    QStringEncoder encoder(kCodePage, QStringConverter::Flag::Stateless);
    if (!encoder.isValid()) return std::nullopt;
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) return std::nullopt;
    return bytes;
}

// Length in QChars of the character starting at index: 2 for a complete surrogate pair, else 1.
qsizetype CharacterLength(const QString& text, qsizetype index) {
    if (text.at(index).isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate()) return 2;
    return 1;
}

}  // namespace

std::optional<QByteArray> ToCp1251(const QString& text) {
    return EncodeExactly(text);
}

QString FromCp1251(QByteArrayView bytes) {
    return Decoder().decode(bytes);
}

QChar FirstCharOutsideCp1251(const QString& text) {
    if (EncodeExactly(text)) return {};
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = CharacterLength(text, i);
        if (!EncodeExactly(QStringView(text).mid(i, length))) return text.at(i);
        i += length;
    }
    return {};
}

QByteArray ToCp1251Lossy(const QString& text) {
    if (std::optional<QByteArray> exact = EncodeExactly(text)) return *exact;
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = CharacterLength(text, i);
        std::optional<QByteArray> one = EncodeExactly(QStringView(text).mid(i, length));
        bytes.append(one ? *one : QByteArray("?"));
        i += length;
    }
    return bytes;
}
