/*
 * Judges a device reply record and builds the text to show for it. DecodeDeviceError first tests
 * the frame-level status flags, then splits the four-hex-digit error code into a sub-code (first
 * two digits) and a group (last two). It then looks up two tables: group headings and sub-code
 * descriptions. A group with a heading shows the heading followed by its sub-code text; a few
 * groups without a heading get texts built in a switch. NotSentText gives the text for a request
 * refused before sending, and the frame-level texts are made into QStrings once and reused.
 */
#include "device/DeviceErrors.h"

#include "device/Frame.h"

#include <QByteArray>

// Exported as UTF-8 byte strings through the header; the Shared* functions below convert each one
// only once.
const char* const DeviceTimeoutText = "Таймаут устройства! Ошибка!";
const char* const DeviceNakText = "Регистратор отверг команду (NAK)! Ошибка!";
const char* const DeviceChecksumText = "Неверная контрольная сумма ответа! Ошибка!";
const char* const DeviceBadErrorCodeText = "Неверный код ошибки в ответе регистратора!";

namespace {

// One description per pair of group and sub-code; the pair is matched by a linear search, so the
// first matching entry wins.
struct SubCodeText {
    int Group;
    int SubCode;
    const char* Text;
};

// A pair missing from this table yields UnknownErrorText. Entries of group 0x02 are reached only
// through the switch in DecodeDeviceError, because that group has no heading.
constexpr SubCodeText SubCodeTexts[] = {
    {0x01, 0x00, "Неопределенная ошибка оборудования!"},
    {0x01, 0x01, "Ошибка принтера!"},
    {0x01, 0x02, "Ошибка RAM!"},
    {0x01, 0x03, "Ошибка контрольной суммы памяти программы!"},
    {0x01, 0x04, "Ошибка Flash памяти!"},
    {0x01, 0x05, "Ошибка дисплея!"},
    {0x01, 0x06, "Ошибка часов, необходимо скорректировать время!"},
    {0x01, 0x07, "Ошибка, возникшая в связи с понижением напряжения питания!"},
    {0x01, 0x08, "SIM: отказ оборудования!"},
    {0x01, 0x09, "MMC: отказ оборудования!"},
    {0x02, 0x00, "Нет команды с таким кодом!"},
    {0x02, 0x01, "Данная функция не поддерживается!"},
    {0x02, 0x02, "В сообщении нет данных"},
    {0x02, 0x03, "Переполнение буфера приемника/передатчика!"},
    {0x05, 0x00, "Нет свободного места для записи в ФП!"},
    {0x05, 0x01, "Ошибка записи в фискальную память!"},
    {0x05, 0x02, "Заводской номер не установлен!"},
    {0x05, 0x03, "Дата текущей записи более ранняя \n   чем дата предыдущей записи!"},
    {0x05, 0x04, "Запрещен выход за пределы суток!"},
    {0x05, 0x05, "Данные в фискальной памяти неверны!"},
    {0x05, 0x06, "Фискальная память исчерпана!"},
    {0x05, 0x07, "Данная команда выполняется только в фискальном режиме!"},
    {0x05, 0x08, "Дата и время не были установлены \nс момента последнего аварийного обнуления ОЗУ!"},
    {0x05, 0x09, "С начала смены прошло более 24х часов!"},
    {0x05, 0x0A, "Необходимо скорректировать время!"},
    {0x05, 0x0B, "Ошибка в формате таблицы!"},
    {0x05, 0x0C, "ДОшибка в формате даты!"},
    {0x05, 0x0D, "Ошибка в формате времени!"},
    {0x05, 0x0E, "Устанавливаемое время меньше текущего!"},
    {0x07, 0x00, "Неверный режим регистратора (перемычка)!"},
    {0x07, 0x01, "Команда невыполнима в данном состоянии смены!"},
    {0x07, 0x02, "Необходимо выгрузить контрольную ленту (бумажную/подписанную)!"},
    {0x07, 0x03, "Регистратор находится в автономном режиме!"},
    {0x09, 0x00, "Не очищено!"},
    {0x09, 0x01, "Чтение-запись по неинициализированному указателю!"},
    {0x09, 0x02, "Адрес-параметр за пределами зоны!"},
    {0x09, 0x03, "Выделен недостаточный буфер!"},
    {0x09, 0x04, "Ошибка данных"},
    {0x0A, 0x00, "Нет свободного места для выполнения команды!"},
    {0x0A, 0x01, "Длинна записи больше максимума (>255)!"},
    {0x0A, 0x02, "Артикул с данным кодом не найден!"},
    {0x0A, 0x03, "Индекс за пределами базы!"},
    {0x0A, 0x04, "Артикул с данным кодом существует!"},
    {0x0A, 0x05, "Налог запрещен!"},
    {0x0B, 0x00, "Неверное состояние документа!"},
    {0x0B, 0x01, "Недостаточно свободного места для выполнения команды!"},
    {0x0B, 0x02, "Неизвестный тип продажи!"},
    {0x0B, 0x03, "Аннуляция: не может начинаться с данной операции!"},
    {0x0B, 0x04, "Аннуляция: данная операция в чеке не найдена!"},
    {0x0B, 0x05, "Аннуляция: последовательность неполная!"},
    {0x0B, 0x06, "Аннулировать нечего!"},
    {0x0B, 0x07, "Копия чека недоступна!"},
    {0x0B, 0x08, "В кассе недостаточно наличных денег для выполнения операции!"},
    {0x0B, 0x09, "Указанный тип оплаты запрещен для данного чека!"},
    {0x0B, 0x0A, "Сдача запрещена с данного типа оплаты!"},
    {0x0B, 0x0B, "Значение скидки вышло за допустимый диапазон!"},
    {0x0B, 0x0C, "Переполнение итога по чеку!"},
    {0x0B, 0x0D, "Переполнение по оплатам в чеке!"},
    {0x0B, 0x0E, "Переполнение буфера!"},
    {0x0B, 0x0F, "Продажа: ошибка в количестве!"},
    {0x0B, 0x10, "Продажа: ошибка в цене!"},
    {0x0B, 0x11, "Аннуляция: удаляемая последовательность заблокирована!"},
    {0xF0, 0x00, "Форматированная строка: параметры!"},
    {0xF0, 0x01, "Форматированная строка: тип данных!"},
    {0xF0, 0x02, "Форматированная строка: выбор шрифта!"},
    {0xF0, 0x03, "Форматированная строка: выравнивание!"},
    {0xF0, 0x04, "Форматированная строка: позиции в строке!"},
};

// A group listed here takes the heading-plus-description branch of DecodeDeviceError; any other
// group falls through to its switch.
struct GroupHeading {
    int Group;
    const char* Heading;
};

constexpr GroupHeading Headings[] = {
    {0x01, "Ошибка оборудования!\n "},
    {0x05, "Ошибка фискальной памяти!\n "},
    {0x07, "Команда не может быть выполнена в данном состоянии регистратора!\n"},
    {0x09, "Не обнулено!"},
    {0x0A, "Ошибка работы с базой товаров!\n "},
    {0x0B, "Ошибка работы с продажами!\n "},
    {0xF0, "Ошибка форматированной строки!\n "},
};

constexpr const char* UnknownErrorText = "Неизвестная ошибка!";

// Returns nullptr for a group without a heading, which is the signal DecodeDeviceError tests.
const char* HeadingOf(int group) {
    for (const GroupHeading& heading : Headings)
        if (heading.Group == group) return heading.Heading;
    return nullptr;
}

// Falls back on the unknown-error text. For example, group 0x0B with sub-code 0x20 shows the sales
// heading followed by that text.
QString SubCodeTextOf(int group, int subCode) {
    for (const SubCodeText& entry : SubCodeTexts)
        if (entry.Group == group && entry.SubCode == subCode) return QString::fromUtf8(entry.Text);
    return QString::fromUtf8(UnknownErrorText);
}

// Hexadecimal digits of an error code are "0".."9" and "A".."F".
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // Only upper-case letters count: a code such as "0a05" gets -1 here, and the whole code is
    // refused.
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// sub-code and group of a code of exactly four hexadecimal digits; false for anything else.
bool ParseErrorCode(const char* code, size_t capacity, int& subCode, int& group) {
    // Bounded by capacity so that an unterminated 20-byte array is never read past its end;
    // lengths 3 or 5 both fail here.
    if (qstrnlen(code, capacity) != 4) return false;
    int digits[4];
    for (int i = 0; i < 4; ++i) {
        digits[i] = HexDigitValue(code[i]);
        if (digits[i] < 0) return false;
    }
    // The sub-code comes first. For example, "0A05" gives digits 0, 10, 0, 5, so subCode = 10 and
    // group = 5.
    subCode = digits[0] * 16 + digits[1];
    group = digits[2] * 16 + digits[3];
    return true;
}

// The texts of a failed frame, made once and shared: judging a reply is then free of allocations on its
// commonest failures.
const QString& SharedDeviceTimeoutText() {
    // A function-local static is built on the first call, and C++ makes that initialisation
    // thread-safe; every later call returns the same object.
    static const QString text = QString::fromUtf8(DeviceTimeoutText);
    return text;
}
const QString& SharedDeviceNakText() {
    static const QString text = QString::fromUtf8(DeviceNakText);
    return text;
}
const QString& SharedDeviceChecksumText() {
    static const QString text = QString::fromUtf8(DeviceChecksumText);
    return text;
}
const QString& SharedDeviceBadErrorCodeText() {
    static const QString text = QString::fromUtf8(DeviceBadErrorCodeText);
    return text;
}

}  // namespace

// Gives the empty string for None and for any value outside the listed enumerators, because both
// fall to the final return.
QString NotSentText(NotSentReason reason) {
    switch (reason) {
        case NotSentReason::None:
            break;
        case NotSentReason::TextTooLong:
            // The placeholder %1 is filled with the byte limit that ExchangeCommand enforces.
            return QString::fromUtf8("Команда не отправлена: текст параметров длиннее %1 байт.")
                .arg(MaxParameterTextLength);
        case NotSentReason::TextNotSendable:
            return QString::fromUtf8(
                "Команда не отправлена: в тексте параметров есть символ, который нельзя передать регистратору.");
        case NotSentReason::ValuesRefused:
            return QString::fromUtf8("Команда не отправлена: значение параметра вне допустимых пределов.");
    }
    return {};
}

// The reply is taken by value, so the caller's record is left untouched.
bool DecodeDeviceError(DeviceReply reply, QString& text) {
    // The frame-level flags are tested before the error code is parsed. When RequestNotSent or
    // NoReply is set, the error code is empty, and parsing it would wrongly produce the bad-code
    // text.
    if (reply.StatusFlags & RequestNotSent) {
        text = NotSentText(reply.NotSent);
        return false;
    }
    if (reply.StatusFlags & NoReply) {
        text = SharedDeviceTimeoutText();
        return false;
    }
    // A refused request or a damaged reply is a failure whatever error code it carries.
    if (reply.StatusFlags & NakReceived) {
        text = SharedDeviceNakText();
        return false;
    }
    if (reply.StatusFlags & ChecksumMismatch) {
        text = SharedDeviceChecksumText();
        return false;
    }
    int subCode = 0;
    int group = 0;
    // The capacity passed is the array's full size, so ParseErrorCode can tell an empty code from
    // a full one without relying on a terminator.
    if (!ParseErrorCode(reply.ErrorCode, sizeof reply.ErrorCode, subCode, group)) {
        text = SharedDeviceBadErrorCodeText();
        return false;
    }
    // Cleared before the success test, so the true result always carries empty text.
    text = QString("");
    // Only "0000" succeeds; every other well-formed code returns false below.
    if (subCode == 0 && group == 0) return true;

    // For example, "0105" gives subCode 1 and group 5, so the text is the fiscal-memory heading
    // followed by the description of a write error to fiscal memory.
    if (const char* heading = HeadingOf(group)) {
        text = QString::fromUtf8(heading) + SubCodeTextOf(group, subCode);
        return false;
    }
    // These groups have no heading. Groups 0x03 and 0x04 read the sub-code as a field number and
    // print it in decimal: "0C03" gives subCode 12 and reports field number 12.
    switch (group) {
        case 0x02:
            text = SubCodeTextOf(group, subCode);
            break;
        case 0x03:
            text = QString::fromUtf8("Неправильный формат поля номер ") + QString::number(subCode) + "!";
            break;
        case 0x04:
            text = QString::fromUtf8("Значение поля номер ") + QString::number(subCode) +
                   QString::fromUtf8(" выходит за допустимый диапазон!");
            break;
        case 0x06:
            text = QString::fromUtf8("Неверный пароль доступа!");
            break;
        case 0x08:
            text = QString::fromUtf8("При выполнении операции \n  обнаружено арифметическое переполнение!");
            break;
        // Any other group, such as 0x00 with a nonzero sub-code, leaves the text empty while still
        // returning false.
        default:
            break;
    }
    return false;
}
