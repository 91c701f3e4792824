/*
 * Saves the registrar's firmware to a file chosen by the user. The file is opened first,
 * SetDataSource with kind 5 reports the size, and ReadPackets writes the data into the file while
 * moving the progress bar. ReadPackets handles events through the Pump hook, so the stop and exit
 * buttons work during the read by setting StopRequested, which the StopRequested hook checks
 * together with a pending close. running_ marks a read in progress: activation then keeps a stop
 * request, and a second start is refused. The kind of transfer end chooses the message that the
 * file's Finish step returns for display.
 */
#include "utilities/Unit45.h"

#include "device/DeviceApi.h"
#include "device/Settings.h"
#include "platform/Numbers.h"
#include "state/ReplyJudge.h"
#include "state/Unit2.h"
#include "state/WindowChecks.h"
#include "ui/Dialogs.h"
#include "utilities/DataTransfer.h"
#include "utilities/TransferFile.h"

TForm45* Form45 = nullptr;

namespace {

// E7h "<pw>;5;;;" is the longest text of the read.
constexpr int TextBesidePassword = 5;

}  // namespace

TForm45::TForm45(TApplication& app) : TForm(app) {
    setupUi(this);
    Edit2->SetText(DefaultPassword());
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->DefaultExt = QStringLiteral("HEX");
    SaveDialog1->Filter = QStringLiteral("HEX файлы|*.HEX|Все файлы|*.*");
    Button1->setToolTip(QStringLiteral("Сохранить открытый ключ регистратора в файле."));
    OnActivate = [this](TObject* s) { FormActivate(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
}

void TForm45::FormActivate(TObject*) {
    // A stop pressed during a read survives reactivation; it is cleared only when no read is
    // running.
    if (!running_) StopRequested = false;
}

void TForm45::Button2Click(TObject*) {
    // Sets the stop flag before closing, so a read in progress ends at its next check.
    StopRequested = true;
    Close();
}

void TForm45::Button3Click(TObject*) {
    // Only raises the flag; ReadPackets sees it through the hook on its next check.
    StopRequested = true;
}

void TForm45::Button1Click(TObject*) {
    // The Pump hook can deliver another click while the read runs; this return keeps it to one
    // read at a time.
    if (running_) return;
    StopRequested = false;
    // The password must fit alongside 5 characters of other text in the read command.
    if (!CheckFieldFits(QStringLiteral("Пароль"), Edit2->Text(), TextBesidePassword)) return;
    if (!SaveDialog1->Execute()) return;
    // The file comes first: a read that could keep nothing must not ask the registrar for its data source.
    TransferFile file(SaveDialog1->FileName);
    if (!file.Open()) {
        ShowMessage(file.OpenFailure());
        return;
    }
    // Asks for data source kind 5 with empty text and 0 as the other arguments; the first field of
    // the reply carries the size.
    const DeviceReply* reply = SetDataSource(Edit2->Text(), 5, QString(), 0);
    Form2->LastReply = const_cast<DeviceReply*>(reply);
    QString error;
    if (!JudgeReplyRecord(reply, error)) {
        // A refused data source discards the file, so no empty file is left behind.
        file.Discard();
        Edit7->SetText(ErrorCodeOf(reply));
        ShowMessage(FailureMessage(QStringLiteral("SetDataSource ошибка"), error));
        return;
    }
    const int64_t size = LeadingDecimal64(FieldText(reply, 0));
    // The bar's maximum is kept within int range; a size of 5000000000 becomes INT32_MAX and a
    // negative size becomes 0.
    ProgressBar1->SetMax(static_cast<int>(std::clamp<int64_t>(size, 0, INT32_MAX)));
    ProgressBar1->SetMin(0);
    ProgressBar1->SetPosition(0);
    Edit7->SetText(ErrorCodeOf(reply));
    // A size of 0 or less means there is nothing to read, and the file is discarded.
    if (size <= 0) {
        file.Discard();
        ShowMessage(QStringLiteral("Нет данных!"));
        return;
    }
    TransferHooks hooks;
    // Each packet reply is stored as the last reply, and its error code is shown in Edit7.
    hooks.Sent = [](const DeviceReply* r) { Form2->LastReply = const_cast<DeviceReply*>(r); };
    hooks.Shown = [this](const DeviceReply* r) { Edit7->SetText(ErrorCodeOf(r)); };
    hooks.Progress = [this](int64_t received, int) {
        ProgressBar1->SetPosition(static_cast<int>(std::min<int64_t>(received, INT32_MAX)));
    };
    hooks.Pump = [this] { App().ProcessMessages(); };
    // The read stops on the stop button or on a pending window close.
    hooks.StopRequested = [this] { return StopRequested || CloseRequested(); };
    running_ = true;
    Button1->SetEnabled(false);
    const TransferResult result = ReadPackets(Edit2->Text(), file.Device(), hooks);
    Button1->SetEnabled(true);
    running_ = false;
    // The bar is reset whatever the result; the message carries the outcome.
    ProgressBar1->SetPosition(0);
    // The empty packet ends the data, but a firmware shorter than announced is not the firmware.
    const bool whole = result.End == TransferEnd::Done && result.Bytes >= size;
    QString message;
    switch (result.End) {
        case TransferEnd::Done:
            message = whole ? QStringLiteral("Чтение внутреннего ПО - успешно!")
                            : QStringLiteral(
                                  "Чтение внутреннего ПО не завершено: пакеты кончились раньше "
                                  "объявленного размера.\nПрочитано %1 из %2 байт.")
                                  .arg(result.Bytes)
                                  .arg(size);
            break;
        case TransferEnd::Stopped:
            message = QStringLiteral("Чтение остановлено по запросу пользователя!");
            break;
        case TransferEnd::Refused:
            Edit7->SetText(result.ErrorCode);
            message = FailureMessage(QStringLiteral("ReadDataFromBuf ошибка"), result.ErrorText);
            break;
        case TransferEnd::OutOfOrder:
            message = QStringLiteral("Ошибка последовательного номера пакета - чтение остановлено!");
            break;
        case TransferEnd::BadData:
            message = QStringLiteral("Ошибка! Неверные данные пакета - чтение остановлено!");
            break;
        // Any other end is reported with the file's own write-failure text.
        default:
            message = file.WriteFailure();
            break;
    }
    // Finish is told whether the whole firmware arrived and gives back the text that is shown.
    ShowMessage(file.Finish(whole, message));
}
