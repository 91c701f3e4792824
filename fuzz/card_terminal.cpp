// The card terminal dialogue against a terminal the input scripts: reads that bring nothing, part of what was
// asked, arbitrary bytes or well-formed answers, and writes that fail. Every write is a frame whose length is its
// body's, the dialogue asks only for bounded reads, and its result is paid with a transaction identifier or not
// paid with a reason. The amount rule and the tag reader see arbitrary text as well.
#include "FuzzSupport.h"
#include "device/Exchange.h"
#include "platform/Cp1251.h"
#include "sales/CardTerminalExchange.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using fuzz::Check;
using fuzz::InputBytes;

class ScriptedTerminal final : public CardTerminalPort {
public:
    explicit ScriptedTerminal(InputBytes& input) : input_(input) {}

    std::vector<QByteArray> Written;

    QByteArray Read(int count, int timeoutMs) override {
        Check(count >= 0 && count <= 0xFFFF);
        Check(timeoutMs == Timings().CardReadMs || timeoutMs == Timings().CardCustomerMs);
        const uint8_t how = input_.Next(3);
        switch (how % 4) {
            case 0:
                return {};
            case 1:
                return input_.Take(size_t(count));
            case 2:
                return input_.Take(size_t(input_.Next()) % size_t(count + 1));
            default:
                // What a terminal sends: an acknowledgement, or a length with the body that follows.
                if (count == 3) return QByteArray("\x00\x01\x06", 3);
                if (count == 2) {
                    const int length = input_.Next() % 64;
                    return QByteArray(1, char(length >> 8)) + char(length & 0xFF);
                }
                return input_.Take(size_t(count));
        }
    }

    bool Write(QByteArrayView bytes, int timeoutMs) override {
        Check(timeoutMs == Timings().CardWriteMs);
        Check(bytes.size() >= 2 && (uint8_t(bytes[0]) << 8 | uint8_t(bytes[1])) == bytes.size() - 2);
        Written.push_back(bytes.toByteArray());
        return input_.Next() != 0xFF;
    }

private:
    InputBytes& input_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputBytes input(data, size);
    const QString amountText = FromCp1251(input.Take(input.Next() % 24));
    const std::optional<QByteArray> digits = CardAmountDigits(amountText);
    if (digits) {
        Check(!digits->isEmpty() && digits->front() != '0');
        for (const char c : *digits)
            Check(c >= '0' && c <= '9');
    }
    const QByteArray amount = digits.value_or(QByteArray("100"));

    ScriptedTerminal terminal(input);
    const CardTerminalResult result = CardTerminalDialogue(terminal, amount);
    Check(!terminal.Written.empty() && terminal.Written.front() == CardFrame(QByteArray(1, 0x12)));
    if (result.Paid) {
        Check(result.Failure.isEmpty() && !result.TransactionId.isEmpty());
        Check(terminal.Written.size() == 4);
        const QByteArray& request = terminal.Written[2];
        Check(request.at(2) == 0x02 && request.endsWith("61=1"));
        Check(
            request.contains("\x1c"
                             "05=" +
                             amount + "\x1c"));
    } else {
        Check(!result.Failure.isEmpty() && result.TransactionId.isEmpty());
    }
    for (const QByteArray* text : {&result.CardType, &result.CardDigits, &result.CardName, &result.TransactionId})
        Check(text->size() <= CardResponseLimit && !text->contains(CardFieldSeparator) && !text->contains('\0'));

    // The tag reader on the rest as a response text.
    const QByteArray text = CardResponseText(input.Rest());
    Check(text.size() <= CardResponseLimit && !text.contains('\0'));
    for (const char* tag : {"00", "01", "02", "04", "58"}) {
        const std::optional<QByteArray> value = CardTagValue(text, tag);
        if (value) Check(!value->contains(CardFieldSeparator) && text.contains(QByteArray(tag) + '=' + *value));
    }
    return 0;
}
