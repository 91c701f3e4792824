#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// The dialogue with a bank card terminal on a serial port that yields the transaction identifier of a card
// payment. Every frame either way is a two-byte length, most significant byte first, and that many body bytes:
//   program  -> terminal  00 01 12              opening
//   terminal -> program   00 01 06              acknowledgement
//   terminal -> program   L, L bytes            first response: tags 00, 01, 02, 04
//   program  -> terminal  00 01 06
//   program  -> terminal  n, n bytes            payment request
//   terminal -> program   00 01 06
//   terminal -> program   L, L bytes            second response: tag 58, once the customer has paid
//   program  -> terminal  00 01 06
// A response text is fields "NN=value" separated by 1Ch; it ends at the end of the body or at its first NUL.

inline constexpr char CardFieldSeparator = 0x1C;
// A response is kept up to this many bytes; the rest of a longer one is read and dropped.
inline constexpr int CardResponseLimit = 999;

// A frame: the body's length as two bytes, most significant first, then the body.
QByteArray CardFrame(QByteArrayView body);
// The response text of a body: up to its first NUL, at most CardResponseLimit bytes.
QByteArray CardResponseText(QByteArrayView body);
// The value of a two-digit tag: what follows its first "NN=" up to the next 1Ch or the end; nullopt when the
// tag is missing.
std::optional<QByteArray> CardTagValue(QByteArrayView text, const char* tag);
// The payment request body: 02h, then "00=" tag 00, "03=S", "05=" amount, "52=980", "53=UAH", "61=1",
// separated by 1Ch.
QByteArray CardPaymentRequestBody(QByteArrayView tag00, QByteArrayView amountDigits);
// The amount in kopecks as decimal digits ("12" gives "1200", "12.5" "1250"); nullopt for a text that is not a
// positive number with at most two decimals.
std::optional<QByteArray> CardAmountDigits(const QString& amount);

// What the terminal gave for the receipt, its texts in code page 1251 as sent.
struct CardTerminalResult {
    bool Paid = false;
    QString Failure;           // why not, for the log of a test; the user sees one message for every failure
    QByteArray CardType;       // tag 04
    QByteArray CardDigits;     // tag 01
    QByteArray CardName;       // tag 02
    QByteArray TransactionId;  // tag 58, present and not empty when Paid
};

// The two calls the dialogue makes of its port, with SerialPort's meaning: a read returns once count bytes have
// arrived or the wait has passed, with what came; a write is false when not every byte went out.
class CardTerminalPort {
public:
    CardTerminalPort() = default;
    virtual ~CardTerminalPort() = default;
    CardTerminalPort(const CardTerminalPort&) = delete;
    CardTerminalPort& operator=(const CardTerminalPort&) = delete;

    virtual QByteArray Read(int count, int timeoutMs) = 0;
    virtual bool Write(QByteArrayView bytes, int timeoutMs) = 0;
};

// The dialogue over a port that is already open.
CardTerminalResult CardTerminalDialogue(CardTerminalPort& port, QByteArrayView amountDigits);

// Runs the whole dialogue on the named port for the amount (in kopecks, as digits). The port is open only
// while it runs and is closed on every way out. Waits are Timings().CardReadMs for each acknowledgement and
// response read and Timings().CardCustomerMs for the start of the second response.
CardTerminalResult CardTerminalExchange(const QString& portName, QByteArrayView amountDigits);
