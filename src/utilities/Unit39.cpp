/*
 * Reads and sets one numbered service setting of the registrar, chosen in a combo box whose item
 * index is the setting number, except for the summer-time item. Choosing an item clears the value,
 * fills in 0 for the link mode and the sleep time, and lets EnableButtons decide whether read and
 * set are allowed. Reading turns the reply into display text, adding a percent sign for the
 * battery and a mode name for the link. Setting sends the typed number, or 0 when the field is
 * empty. Both use the password in Edit3 and store the reply in Form2->LastReply.
 */
#include "utilities/Unit39.h"

#include "device/DeviceApi.h"
#include "device/Exchange.h"
#include "platform/Numbers.h"
#include "state/ReplyJudge.h"
#include "state/Unit2.h"
#include "state/WindowChecks.h"
#include "ui/Dialogs.h"

TForm39* Form39 = nullptr;

namespace {

// Item indices in Items: the battery can only be read, and items 3 to 5 can only be set.
constexpr int BatteryItem = 0;
constexpr int LinkModeItem = 1;
constexpr int SleepTimeItem = 2;
constexpr int UsbDriveItem = 3;
constexpr int LastSetOnlyItem = 5;  // items 3 to 5 cannot be read
// Item 33 is sent as setting 71; every other item is sent as its own index.
constexpr int SummerTimeItem = 33;
constexpr int SummerTimeNumber = 71;

// Order matters: each entry's index is the setting number sent for it.
const char* const Items[] = {
    "Напряжение аккумулятора",
    "Выбор режима связи",
    "Время засыпания аппарата при бездействии аппарата ",
    "Режим USB накопителя",
    "Активация сенсора открытия крышки контрольной ленты(1- активирован)",
    "Подкладной бланк",
    "Способ хранения описания кассиров",
    "Обновление служебных сообщений",
    "Выгрузка журналу на карту если карта рабочая и есть свободное место",
    "Маленький шрифт чека",
    "Тип дисплея",
    "Размер свободной памяти в байтах",
    "Не выводить комментарии в XML",
    "Открывать ящик автоматически",
    "Надбавки/скидки в отчете (0 - выводить, 1 - нет)",
    "Включить датчик крышки",
    "Установить значение MTU для фрагмента данных TCP (500-1460)",
    "Не печатать (0) сумму денег в кассе в чеках внесения изъятия",
    "Печатаь (1) в чеках продажи и возврата налоговые ставки с оборотом 0",
    "Автоматическая печать (1) ответов об отправке документов на сервер ДПС ",
    "Включить (1) удаленный доступ (0 - выключить)",
    "Принудительная отправка данных информационному эквайеру (1)",
    "Индикаия сообщений об ошибках для VR6W20T.  0 (по умолчанию) отключена, 1 - включена.",
    "Установка текущего значения секунд в часах реального времени.",
    "Установка длины купона в пикселях.",
    "Разрешение печати слипов для терминала.",
    "Печать информации о надбавке,скидке на сумму.",
    "Печать налога на акциз.",
    "Перенос наличных в кассе в следующую смену.",
    "Суммировать налоги с одинаковыми ставками.",
    "Суммировать налоги и обороты по всем налогам не двойным и необлагаемой группе.",
    "1-запрет на программирование товара, в котором не указан налог, 0-разрешение по умолчанию.",
    "1-печатается дополнение в Z-отчете (детализация отчета по налоговым группам), 0-не выводится.",
    "1-включен автоматический перевод часов на летнее время и обратно, 0-выключен",
};

// Indexed by the first digit of the link-mode reply; "3" shows "3. Bluetooth".
const char* const LinkModes[] = {"0. Auto", "1. UART", "2. USB", "3. Bluetooth"};

}  // namespace

TForm39::TForm39(TApplication& app) : TForm(app) {
    setupUi(this);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    for (const char* item : Items)
        ComboBox1->Items->Add(QString::fromUtf8(item));
    OnActivate = [this](TObject* s) { FormActivate(s); };
    ComboBox1->OnChange = [this](TObject* s) { ComboBox1Change(s); };
    ComboBox1->OnExit = [this](TObject* s) { ComboBox1Exit(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    // Button4 runs the set handler.
    Button4->OnClick = [this](TObject* s) { Button3Click(s); };
}

void TForm39::FormActivate(TObject*) {
    // Returns to the battery item with read on and set off, the same state EnableButtons gives
    // item 0.
    ComboBox1->SetItemIndex(BatteryItem);
    Button2->SetEnabled(true);
    Button4->SetEnabled(false);
    Edit1->Clear();
}

int TForm39::SettingNumber() const {
    const int item = ComboBox1->ItemIndex();
    // Example: item 33 gives 71, and item 2 gives 2.
    return item == SummerTimeItem ? SummerTimeNumber : item;
}

void TForm39::EnableButtons() {
    const int item = ComboBox1->ItemIndex();
    // Example: item 4 turns read off and set on, and item 0 turns read on and set off.
    Button2->SetEnabled(item < UsbDriveItem || item > LastSetOnlyItem);
    Button4->SetEnabled(item != BatteryItem);
}

void TForm39::ComboBox1Change(TObject*) {
    Edit1->Clear();
    const int item = ComboBox1->ItemIndex();
    // These two items start at "0", so setting them without typing sends 0.
    if (item == LinkModeItem || item == SleepTimeItem) Edit1->SetText(QStringLiteral("0"));
    EnableButtons();
}

void TForm39::ComboBox1Exit(TObject*) {
    // Leaving the combo box applies the same enabling rules as changing the selection.
    EnableButtons();
}

void TForm39::Button2Click(TObject*) {
    if (!CheckTypedFields({{QStringLiteral("Пароль"), Edit3->Text()}})) return;
    const int item = ComboBox1->ItemIndex();
    int error = 0;
    DeviceReply* reply = GetServiceCounter(Edit3->Text(), SettingNumber(), error);
    Form2->LastReply = reply;
    if (ReportFailure(reply, QStringLiteral("Чтение служебных счетчиков"))) return;
    const QString value = FieldText(reply, 0);
    Edit1->Clear();
    // The raw value is shown for the sleep time and for any one-field reply; the battery item then
    // overwrites it, and so does the link-mode item when its first character is a digit from 0 to
    // 3.
    if (item == SleepTimeItem || reply->FieldCount == 1) Edit1->SetText(value);
    if (item == BatteryItem) {
        // A reply of "87" shows as "87%".
        Edit1->SetText(value + QStringLiteral("%"));
    } else if (item == LinkModeItem && !value.isEmpty()) {
        // The first character's distance from '0'; a reply of "2" gives 2, which shows "2. USB",
        // and anything outside 0 to 3 leaves the field as it is.
        const int mode = value.at(0).unicode() - '0';
        if (mode >= 0 && mode <= 3) Edit1->SetText(QString::fromUtf8(LinkModes[mode]));
    }
    ShowMessage(QStringLiteral("Успешно!"));
}

void TForm39::Button3Click(TObject*) {
    // An empty field sends 0; the value is taken before the password check.
    const int value = Edit1->Text().isEmpty() ? 0 : StrToInt(Edit1->Text());
    if (!CheckTypedFields({{QStringLiteral("Пароль"), Edit3->Text()}})) return;
    const int item = ComboBox1->ItemIndex();
    int error = 0;
    DeviceReply* reply = SetServiceCounter(Edit3->Text(), SettingNumber(), value, error);
    Form2->LastReply = reply;
    if (ReportFailure(reply, QStringLiteral("Установка служебных счетчиков"))) return;
    ShowMessage(QStringLiteral("Успешно!"));
    // The registrar's USB port now works as a drive. Only a serial link would be given up here; no serial port
    // is ever open, so the call only writes the log's closing entry and the TCP connection stays in use.
    if (item == UsbDriveItem) CloseSerialPort();
}

void TForm39::Button1Click(TObject*) {
    Close();
}
