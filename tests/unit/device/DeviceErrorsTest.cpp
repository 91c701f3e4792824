/*
 * Checks DecodeDeviceError on replies built in place. The four-character code's last two hex
 * digits pick an error group and its first two pick the detail text or a field number. Each case
 * expects false with an exact text, except code 0000 with no status flag, which gives true and an
 * empty text. The no-reply, NAK and checksum flags override the code. One test drives the real
 * receiver and decoder through the shared link state, so it resets that state when it ends.
 */
#include "DeviceTestSupport.h"
#include "device/DeviceErrors.h"

#include <gtest/gtest.h>

namespace {

// Only the error code and status flags are set. qstrncpy truncates a code longer than the field
// and always terminates it, so the malformed-code test can pass any length, even an empty one.
DeviceReply ReplyWithCode(const char* code, uint32_t flags = 0) {
    DeviceReply reply;
    qstrncpy(reply.ErrorCode, code, sizeof reply.ErrorCode);
    reply.StatusFlags = flags;
    return reply;
}

// Group prefixes that come before the detail text. All except State end in a newline and a space,
// so an expected text is a concatenation: code 0101 gives Hardware followed by the printer-error
// line.
const QString Hardware = "Ошибка оборудования!\n ";
const QString Memory = "Ошибка фискальной памяти!\n ";
const QString State = "Команда не может быть выполнена в данном состоянии регистратора!\n";
const QString Goods = "Ошибка работы с базой товаров!\n ";
const QString Sales = "Ошибка работы с продажами!\n ";
const QString Formatted = "Ошибка форматированной строки!\n ";
// Used alone for an unknown code outside any group, such as 0402. After a group prefix it marks a
// detail number past that group's list, such as 0A01 or 0F05.
const QString Unknown = "Неизвестная ошибка!";

}  // namespace

// The first two digits are read as hex: 0503 names field 5 but 1003 names field 16, and FF04 names
// field 255. Codes such as 0100, 000C, 00EF, 00F1 and 01FF fall in no group and give false with an
// empty text.
TEST(DecodeDeviceError, ErrorCodesGiveTheirExactTexts) {
    const struct {
        const char* Code;
        QString Text;
    } cases[] = {
        {"0101", Hardware + "Ошибка принтера!"},
        {"0001", Hardware + "Неопределенная ошибка оборудования!"},
        {"0901", Hardware + "MMC: отказ оборудования!"},
        {"0A01", Hardware + Unknown},
        {"0002", "Нет команды с таким кодом!"},
        {"0302", "Переполнение буфера приемника/передатчика!"},
        {"0402", Unknown},
        {"0503", "Неправильный формат поля номер 5!"},
        {"1003", "Неправильный формат поля номер 16!"},
        {"0003", "Неправильный формат поля номер 0!"},
        {"0C04", "Значение поля номер 12 выходит за допустимый диапазон!"},
        {"FF04", "Значение поля номер 255 выходит за допустимый диапазон!"},
        {"0305", Memory + "Дата текущей записи более ранняя \n   чем дата предыдущей записи!"},
        {"0805", Memory + "Дата и время не были установлены \nс момента последнего аварийного обнуления ОЗУ!"},
        {"0C05", Memory + "ДОшибка в формате даты!"},
        {"0E05", Memory + "Устанавливаемое время меньше текущего!"},
        {"0F05", Memory + Unknown},
        {"0006", "Неверный пароль доступа!"},
        {"FF06", "Неверный пароль доступа!"},
        {"0307", State + "Регистратор находится в автономном режиме!"},
        {"0007", State + "Неверный режим регистратора (перемычка)!"},
        {"0108", "При выполнении операции \n  обнаружено арифметическое переполнение!"},
        {"0409", "Не обнулено!Ошибка данных"},
        {"0009", "Не обнулено!Не очищено!"},
        {"010A", Goods + "Длинна записи больше максимума (>255)!"},
        {"050A", Goods + "Налог запрещен!"},
        {"110B", Sales + "Аннуляция: удаляемая последовательность заблокирована!"},
        {"0A0B", Sales + "Сдача запрещена с данного типа оплаты!"},
        {"120B", Sales + Unknown},
        {"04F0", Formatted + "Форматированная строка: позиции в строке!"},
        {"05F0", Formatted + Unknown},
        {"0100", ""},
        {"000C", ""},
        {"00EF", ""},
        {"00F1", ""},
        {"01FF", ""},
    };
    for (const auto& c : cases) {
        // Starting from "stale" proves every case overwrites the text, including the cases whose
        // expected text is empty.
        QString text = "stale";
        EXPECT_FALSE(DecodeDeviceError(ReplyWithCode(c.Code), text)) << c.Code;
        EXPECT_EQ(text, c.Text) << c.Code;
    }
}

TEST(DecodeDeviceError, SuccessIsTrueWithEmptyText) {
    QString text = "stale";
    EXPECT_TRUE(DecodeDeviceError(ReplyWithCode("0000"), text));
    EXPECT_TRUE(text.isEmpty());
    // The text started as "stale", so a non-null empty result shows that success assigns an empty
    // string to the text.
    EXPECT_FALSE(text.isNull());
}

TEST(DecodeDeviceError, MissingReplyIsATimeoutWhateverTheCode) {
    QString text;
    // NoReply wins even though the code field holds the success code 0000.
    EXPECT_FALSE(DecodeDeviceError(ReplyWithCode("0000", NoReply), text));
    EXPECT_EQ(text, QString("Таймаут устройства! Ошибка!"));
}

TEST(DecodeDeviceError, NakOrChecksumMismatchIsNeverASuccess) {
    QString text;
    EXPECT_FALSE(DecodeDeviceError(ReplyWithCode("0000", NakReceived), text));
    EXPECT_EQ(text, QString::fromUtf8(DeviceNakText));
    EXPECT_FALSE(text.isEmpty());
    EXPECT_FALSE(DecodeDeviceError(ReplyWithCode("0000", ChecksumMismatch), text));
    EXPECT_EQ(text, QString::fromUtf8(DeviceChecksumText));
    EXPECT_FALSE(text.isEmpty());
}

TEST(DecodeDeviceError, NakLeftBehindAfterAnEarlierSuccessIsAFailure) {
    // An earlier reply left "0000"; the NAK that follows keeps it in the record.
    FeedAndDecode(0x21, ReplyFrame(0x21, 0x21, "0000", "1;"));
    // Unlike FeedAndDecode, this skips ResetDeviceLinkState, so TheDeviceReply still holds the
    // first frame's code. The loop reads until ReceiveNextByte stops returning 1, and only the
    // lone byte 15 is queued.
    PrepareReceiverForSend();
    LoadReceiveBuffer(HexBytes("15"));
    while (ReceiveNextByte() == 1) {
    }
    DecodeReply();
    QString text;
    EXPECT_FALSE(DecodeDeviceError(TheDeviceReply(), text));
    EXPECT_EQ(text, QString::fromUtf8(DeviceNakText));
    // Clears the reply left behind so that it cannot leak into later tests through the shared
    // state.
    ResetDeviceLinkState();
}

TEST(DecodeDeviceError, CodeThatIsNotFourUpperCaseHexDigitsIsAFailure) {
    // Wrong length, lower case, a space, a non-hex letter and a 0x prefix each map to the one
    // bad-code text.
    for (const char* code : {"", "000", "00000", "000a", "00 0", "G000", "0x00"}) {
        QString text;
        EXPECT_FALSE(DecodeDeviceError(ReplyWithCode(code), text)) << code;
        EXPECT_EQ(text, QString::fromUtf8(DeviceBadErrorCodeText)) << code;
    }
}
