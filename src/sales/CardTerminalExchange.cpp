/*
 * Runs a card payment with a terminal over a serial port, each message framed by a two-byte
 * big-endian length. CardTerminalDialogue works only through CardTerminalPort, so
 * CardTerminalExchange just opens the serial port and wraps it in SerialCardPort. The order is
 * fixed: opening frame, acknowledgement, first response with card data, own acknowledgement,
 * payment request, acknowledgement, second response with the transaction identifier, final
 * acknowledgement. Any missing step returns a result with Failure set and Paid left false.
 */
#include "sales/CardTerminalExchange.h"

#include "device/Exchange.h"
#include "platform/Numbers.h"
#include "platform/SerialPort.h"

#include <cmath>

namespace {

constexpr char Ack = 0x06;
constexpr char Opening = 0x12;
constexpr char StartByte = 0x02;

CardTerminalResult Failed(const QString& why) {
    CardTerminalResult result;
    result.Failure = why;
    return result;
}

bool Acknowledged(CardTerminalPort& port) {
    const QByteArray answer = port.Read(3, Timings().CardReadMs);
    // Only the third of the three bytes is compared with Ack; a shorter answer within CardReadMs
    // counts as no acknowledgement.
    return answer.size() == 3 && answer.at(2) == Ack;
}

// A response: its two length bytes (waited for up to lengthWaitMs), then the announced body up to the limit;
// the rest of a longer body is read and dropped so that the next frame starts clean. nullopt when no length
// or no body came. A body cut short by the read wait is used as far as it came.
std::optional<QByteArray> ReadResponse(CardTerminalPort& port, int lengthWaitMs) {
    const QByteArray length = port.Read(2, lengthWaitMs);
    if (length.size() < 2) return std::nullopt;
    // Big-endian: the bytes 0x01 0x2C announce 300.
    const int announced = (static_cast<uint8_t>(length.at(0)) << 8) | static_cast<uint8_t>(length.at(1));
    const int kept = std::min(announced, CardResponseLimit);
    QByteArray body = port.Read(kept, Timings().CardReadMs);
    // An announced length of zero yields an empty text, not nullopt.
    if (body.isEmpty() && kept > 0) return std::nullopt;
    // The surplus is drained only when the kept part arrived whole.
    if (announced > kept && body.size() == kept) port.Read(announced - kept, Timings().CardReadMs);
    return CardResponseText(body);
}

class SerialCardPort final : public CardTerminalPort {
public:
    explicit SerialCardPort(SerialPort& port) : port_(port) {}
    QByteArray Read(int count, int timeoutMs) override { return port_.Read(count, timeoutMs); }
    bool Write(QByteArrayView bytes, int timeoutMs) override { return port_.Write(bytes, timeoutMs); }

private:
    SerialPort& port_;
};

}  // namespace

QByteArray CardFrame(QByteArrayView body) {
    QByteArray frame;
    // High byte first: a one-byte body becomes 00 01 followed by the byte.
    frame.append(static_cast<char>((body.size() >> 8) & 0xFF));
    frame.append(static_cast<char>(body.size() & 0xFF));
    frame.append(body);
    return frame;
}

QByteArray CardResponseText(QByteArrayView body) {
    QByteArrayView text = body.first(std::min<qsizetype>(body.size(), CardResponseLimit));
    const qsizetype nul = text.indexOf('\0');
    // Bytes after the first NUL are dropped along with it.
    if (nul >= 0) text = text.first(nul);
    return text.toByteArray();
}

std::optional<QByteArray> CardTagValue(QByteArrayView text, const char* tag) {
    const QByteArray key = QByteArray(tag) + '=';
    const qsizetype at = text.indexOf(key);
    if (at < 0) return std::nullopt;
    const qsizetype start = at + key.size();
    const qsizetype end = text.indexOf(CardFieldSeparator, start);
    // A tag that is present with nothing before the separator gives an empty array, not nullopt.
    return text.sliced(start, (end < 0 ? text.size() : end) - start).toByteArray();
}

// The body begins with StartByte; the fields are joined by CardFieldSeparator and the last one has
// none after it.
QByteArray CardPaymentRequestBody(QByteArrayView tag00, QByteArrayView amountDigits) {
    QByteArray body;
    body.append(StartByte);
    body.append("00=").append(tag00).append(CardFieldSeparator);
    body.append("03=S").append(CardFieldSeparator);
    body.append("05=").append(amountDigits).append(CardFieldSeparator);
    body.append("52=980").append(CardFieldSeparator);
    body.append("53=UAH").append(CardFieldSeparator);
    body.append("61=1");
    return body;
}

std::optional<QByteArray> CardAmountDigits(const QString& amount) {
    double value = 0;
    try {
        value = StrToFloat(amount.trimmed());
    } catch (const EConvertError&) {
        return std::nullopt;
    }
    // "12.5" gives 1250 kopecks.
    const double kopecks = value * 100;
    // Above this a double no longer holds every kopeck.
    if (!(value > 0) || kopecks > 1e15) return std::nullopt;
    const double whole = std::round(kopecks);
    // A positive amount below half a kopeck would go out as a payment of nothing.
    if (whole < 1) return std::nullopt;
    // More than two decimals are refused: "1.234" gives 123.4 kopecks, 0.4 away from 123.
    if (std::fabs(kopecks - whole) > 1e-6 * std::max(1.0, whole)) return std::nullopt;
    // Plain kopeck digits with no separator: "12.5" goes out as "1250".
    return QByteArray::number(static_cast<qint64>(whole));
}

CardTerminalResult CardTerminalExchange(const QString& portName, QByteArrayView amountDigits) {
    SerialPort serial;
    // The serial port's error text is kept after the "port: " prefix.
    if (!serial.Open(portName)) return Failed(QStringLiteral("port: ") + serial.ErrorString());
    SerialCardPort port(serial);
    return CardTerminalDialogue(port, amountDigits);
}

CardTerminalResult CardTerminalDialogue(CardTerminalPort& port, QByteArrayView amountDigits) {
    const int writeMs = Timings().CardWriteMs;

    if (!port.Write(CardFrame(QByteArray(1, Opening)), writeMs)) return Failed(QStringLiteral("opening not written"));
    if (!Acknowledged(port)) return Failed(QStringLiteral("opening not acknowledged"));
    const std::optional<QByteArray> first = ReadResponse(port, Timings().CardReadMs);
    if (!first) return Failed(QStringLiteral("no first response"));
    if (!port.Write(CardFrame(QByteArray(1, Ack)), writeMs))
        return Failed(QStringLiteral("acknowledgement not written"));

    CardTerminalResult result;
    // Missing card tags leave empty fields rather than failing; tag 00 of the first response is
    // echoed into the request.
    result.CardDigits = CardTagValue(*first, "01").value_or(QByteArray());
    result.CardName = CardTagValue(*first, "02").value_or(QByteArray());
    result.CardType = CardTagValue(*first, "04").value_or(QByteArray());
    const QByteArray body = CardPaymentRequestBody(CardTagValue(*first, "00").value_or(QByteArray()), amountDigits);
    if (!port.Write(CardFrame(body), writeMs)) return Failed(QStringLiteral("request not written"));
    if (!Acknowledged(port)) return Failed(QStringLiteral("request not acknowledged"));

    // The length wait here is CardCustomerMs instead of CardReadMs; the body then waits CardReadMs
    // as usual.
    const std::optional<QByteArray> second = ReadResponse(port, Timings().CardCustomerMs);
    if (!second) return Failed(QStringLiteral("no second response"));
    // The write result is ignored: the payment counts once the identifier came, even when this
    // acknowledgement fails.
    port.Write(CardFrame(QByteArray(1, Ack)), writeMs);
    const std::optional<QByteArray> id = CardTagValue(*second, "58");
    // An empty identifier counts the same as a missing one.
    if (!id || id->isEmpty()) return Failed(QStringLiteral("no transaction identifier"));
    result.TransactionId = *id;
    result.Paid = true;
    return result;
}
