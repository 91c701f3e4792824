/*
 * Drives three operations on the registrar's flash memory: clearing it with command F0h, reading a
 * range of blocks into a file, and writing a file into a range. The address and count edits decide
 * whether the read and write buttons are on. Each start button checks the password length, asks
 * for a file and a confirmation, then hands the work to ReadFlash or WriteFlash with callbacks
 * built by Hooks. Those callbacks feed replies, repeat counts and progress back into the form and
 * pump the event loop, so the stop and close buttons are still handled while the transfer runs.
 * StopRequested is the flag they poll; it is cleared at activation and at each start, and
 * SetRunning brackets every transfer.
 */
#include "utilities/Unit7.h"

#include <QDir>
#include <QFile>

#include "device/Exchange.h"
#include "device/Settings.h"
#include "platform/Cp1251.h"
#include "platform/Numbers.h"
#include "state/ReplyJudge.h"
#include "state/Unit2.h"
#include "state/WindowChecks.h"
#include "ui/Dialogs.h"
#include "utilities/DataTransfer.h"
#include "utilities/TransferFile.h"

TForm7* Form7 = nullptr;

namespace {

// Shown when the field just edited does not convert to an integer.
const QString DigitsOnly = QStringLiteral("Ошибка! Только десятичные цифры!");

// The longest text these commands carry beside the password: an F2h block.
constexpr int LongestTextBesidePassword = 1 + 11 + 1 + 2 + 1 + 2 * FlashBlockBytes + 1;

}  // namespace

// The dialogs are created with the form as parent. Escape is bound to Button5, which only raises
// the stop flag, so Escape stops a transfer but does not close the window.
TForm7::TForm7(TApplication& app) : TForm(app) {
    setupUi(this);
    Edit3->SetText(DefaultPassword());
    // A tool window without title-bar buttons: it is closed with its own button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Position = poScreenCenter;
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->Title = QStringLiteral("Чтение данныхт из флеш-памяти в файл");
    SaveDialog1->DefaultExt = QStringLiteral("bin");
    SaveDialog1->Filter = QStringLiteral("Бинарные файлы (*.bin)|*.BIN|Все файлы (*.*)|*.*");
    OpenDialog1 = new TOpenDialog(this);
    Button5->setShortcut(QKeySequence(Qt::Key_Escape));
    OnActivate = [this](TObject* s) { FormActivate(s); };
    Edit4->OnChange = [this](TObject* s) { Edit4Change(s); };
    Edit5->OnChange = [this](TObject* s) { Edit5Change(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
    Button5->OnClick = [this](TObject* s) { Button5Click(s); };
}

// Outside a transfer, activation turns read and write off until the address and count are edited
// again, and drops a stop left over from an earlier run. During a transfer the pump in Hooks lets
// activation through, and clearing StopRequested there would lose a stop the user had just asked
// for.
void TForm7::FormActivate(TObject*) {
    if (running_) return;
    Button3->SetEnabled(false);
    Button4->SetEnabled(false);
    StopRequested = false;
}

void TForm7::Edit4Change(TObject*) {
    AddressOrCountChanged(Edit4);
}

void TForm7::Edit5Change(TObject*) {
    AddressOrCountChanged(Edit5);
}

// Both fields must be non-empty, but only the field that changed is parsed. For example, with
// Edit4 holding "12a", typing into Edit4 shows DigitsOnly and leaves both buttons as they were.
// The running_ guard keeps an edit made during a transfer from turning the start buttons back on.
void TForm7::AddressOrCountChanged(TEdit* changed) {
    if (running_) return;
    if (Edit4->Text().isEmpty() || Edit5->Text().isEmpty()) {
        Button3->SetEnabled(false);
        Button4->SetEnabled(false);
        return;
    }
    try {
        // The value is thrown away; the call only tests whether the text converts.
        StrToInt(changed->Text());
    } catch (const EConvertError&) {
        ShowMessage(DigitsOnly);
        return;
    }
    Button3->SetEnabled(true);
    Button4->SetEnabled(true);
}

// The flag is raised before Close so that the transfer's StopRequested hook already reads true
// when the close is processed.
void TForm7::Button1Click(TObject*) {
    StopRequested = true;
    Close();
}

void TForm7::Button5Click(TObject*) {
    StopRequested = true;
}

// Edit1 gets the reply's error code and Edit2 its status bytes.
void TForm7::ShowReply(const DeviceReply* reply) {
    Edit1->SetText(ErrorCodeOf(reply));
    Edit2->SetText(StatusBytesText(reply).trimmed());  // joined by one blank, none after
}

void TForm7::SetRunning(bool running) {
    running_ = running;
    Button2->SetEnabled(!running);
    Button3->SetEnabled(!running);
    Button4->SetEnabled(!running);
}

// Every callback runs on the GUI thread inside the synchronous ReadFlash or WriteFlash loop. Pump
// is what lets clicks on "Остановить" and "Закрыть" reach the form at all. StopRequested ends the
// transfer on either the button flag or a pending window close.
TransferHooks TForm7::Hooks(int64_t, int) {
    TransferHooks hooks;
    // Each reply is kept as Form2's LastReply, the same place Button2Click stores its reply; the
    // const_cast is needed because that field is a non-const pointer.
    hooks.Sent = [](const DeviceReply* reply) { Form2->LastReply = const_cast<DeviceReply*>(reply); };
    hooks.Shown = [this](const DeviceReply* reply) { ShowReply(reply); };
    hooks.Repeats = [this](int repeats) { Edit8->SetText(QString::number(repeats)); };
    hooks.Progress = [this](int64_t next, int percent) {
        Edit6->SetText(QString::number(next));
        CGauge1->SetProgress(percent);
    };
    hooks.Pump = [this] {
        App().ProcessMessages();
        Repaint();
    };
    hooks.StopRequested = [this] { return StopRequested || CloseRequested(); };
    return hooks;
}

// The password is checked, then F0h is sent with the password in CP1251 followed by ';'. The reply
// is stored in Form2 whatever the outcome. On success both reply fields are filled; on failure the
// message carries the judge's error text and only the error code is shown.
void TForm7::Button2Click(TObject*) {
    if (!CheckTypedFields({{QStringLiteral("Пароль"), Edit3->Text()}})) return;
    const DeviceReply* reply = SendCommand(0xF0, ToCp1251Lossy(Edit3->Text()) + ';');
    Form2->LastReply = const_cast<DeviceReply*>(reply);
    QString error;
    if (JudgeReplyRecord(reply, error)) {
        ShowMessage(QStringLiteral("Успешно!"));
        ShowReply(reply);
        return;
    }
    ShowMessage(FailureMessage(QStringLiteral("Ошибка обнуления флеш-памяти"), error));
    Edit1->SetText(ErrorCodeOf(reply));
}

// The checks run in this order: repeat limit, password length, file choice, confirmation. The stop
// flag, the gauge and the address display are reset only after all of them pass, so a cancelled
// start changes nothing on the form.
void TForm7::Button3Click(TObject*) {
    const int repeatLimit = StrToInt(Edit7->Text());
    // A negative limit would request no block at all and take the previous reply's data for it.
    if (repeatLimit < 0) {
        ShowMessage(QStringLiteral("Ошибка! Количество повторов не может быть отрицательным."));
        return;
    }
    if (!CheckFieldFits(QStringLiteral("Пароль"), Edit3->Text(), LongestTextBesidePassword)) return;
    SaveDialog1->InitialDir = QDir::currentPath();
    if (!SaveDialog1->Execute()) return;
    if (MessageBox(QStringLiteral("Данные будут записаны в выбранный файл. Продолжать?"), QString(), MB_OKCANCEL) !=
        IDOK) {
        ShowMessage(QStringLiteral("Чтение данных из флеш-памяти отменено!"));
        return;
    }
    StopRequested = false;
    // The start address is read as 64-bit here, while writing limits it to 32 bits.
    const int64_t start = StrToInt64(Edit4->Text());
    const int count = StrToInt(Edit5->Text());
    CGauge1->SetMinValue(0);
    CGauge1->SetMaxValue(100);
    CGauge1->SetProgress(0);
    Edit6->SetText(QString::number(start));

    // The file is opened before SetRunning, so a failure to open leaves the buttons untouched.
    TransferFile file(SaveDialog1->FileName);
    if (!file.Open()) {
        ShowMessage(file.OpenFailure());
        return;
    }
    // SetRunning(true) and SetRunning(false) enclose the blocking ReadFlash call, so the start
    // buttons are off for exactly its duration.
    SetRunning(true);
    const TransferResult result =
        ReadFlash(ToCp1251Lossy(Edit3->Text()), start, count, repeatLimit, file.Device(), Hooks(start, count));
    SetRunning(false);
    QString message;
    switch (result.End) {
        case TransferEnd::Done:
            message = QStringLiteral("Успешно. Чтение данных завершено.");
            break;
        case TransferEnd::NoReply:
            message = QStringLiteral("Ошибка! Таймаут устройства! Чтение данных остановлено.");
            break;
        case TransferEnd::DeviceCode:
            message = QStringLiteral("Ошибка чтения данных из флеш-памяти. \nЧтение данных остановлено. ErrCode=") +
                      result.ErrorCode;
            break;
        case TransferEnd::BadData:
            message = QStringLiteral("Информация переданная регистратором неверна. Чтение данных остановлено.");
            break;
        case TransferEnd::Stopped:
            message = QStringLiteral("Чтение данных остановлено пользователем.");
            break;
        // Every end not listed above is reported as the file's write failure.
        default:
            message = file.WriteFailure();
            break;
    }
    // Finish gets both whether the read completed and the message, and its return value is the
    // text shown.
    ShowMessage(file.Finish(result.End == TransferEnd::Done, message));
}

// Follows the same steps as reading, but the file is opened with QFile and the start is a 32-bit
// int. Addresses past INT32_MAX are refused before any block is sent.
void TForm7::Button4Click(TObject*) {
    if (!CheckFieldFits(QStringLiteral("Пароль"), Edit3->Text(), LongestTextBesidePassword)) return;
    OpenDialog1->InitialDir = QDir::currentPath();
    if (!OpenDialog1->Execute()) return;
    if (MessageBox(QStringLiteral("Данные будут записаны в флеш-память регистратора. Продолжать?"), QString(),
                   MB_OKCANCEL) != IDOK) {
        ShowMessage(QStringLiteral("Запись данных в флеш-память отменена!"));
        return;
    }
    StopRequested = false;
    const int start = StrToInt(Edit4->Text());
    const int count = StrToInt(Edit5->Text());
    // The block address is a signed 32-bit field: the last block must not pass its range.
    if (count > 0 && static_cast<int64_t>(start) + count - 1 > INT32_MAX) {
        ShowMessage(QStringLiteral("Ошибка! Адрес конца данных больше 2147483647."));
        return;
    }
    CGauge1->SetMinValue(0);
    CGauge1->SetMaxValue(100);
    CGauge1->SetProgress(0);
    Edit6->SetText(QString::number(start));
    // Opened read-only; the file closes when `in` leaves scope at the end of the handler.
    QFile in(OpenDialog1->FileName);
    if (!in.open(QIODevice::ReadOnly)) {
        ShowMessage(QStringLiteral("Ошибка! Не удалось открыть файл \"%1\".").arg(OpenDialog1->FileName));
        return;
    }
    SetRunning(true);
    const TransferResult result = WriteFlash(ToCp1251Lossy(Edit3->Text()), start, count, in, Hooks(start, count));
    SetRunning(false);
    // Only Refused shows the judge's error text and puts its code into Edit1. Any end not listed
    // is reported as a failure to read the chosen file.
    switch (result.End) {
        case TransferEnd::Done:
            ShowMessage(QStringLiteral("Успешно. Запись данных завершена."));
            break;
        case TransferEnd::FileEnded:
            ShowMessage(QStringLiteral("Ошибка! Незапланированный конец файла!\n   Чтение прервано"));
            break;
        case TransferEnd::Refused:
            ShowMessage(FailureMessage(QStringLiteral("Ошибка записи в флеш-память"), result.ErrorText));
            Edit1->SetText(result.ErrorCode);
            break;
        case TransferEnd::DeviceCode:
            ShowMessage(QStringLiteral("Ошибка записи данных в флеш-память. Запись данных остановлена."));
            break;
        case TransferEnd::Stopped:
            ShowMessage(QStringLiteral("Запись данных остановлено пользователем."));
            break;
        default:
            ShowMessage(QStringLiteral("Ошибка! Не удалось прочитать файл \"%1\".").arg(OpenDialog1->FileName));
            break;
    }
}
