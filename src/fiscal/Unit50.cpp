/*
 * Reads and sets the registrar's ID_DEV value through text commands made of the password and
 * ';'-terminated fields. Setting sends 4Bh with the typed value. Reading sends 4Ch for the fiscal
 * memory source or 4Dh for the card source, chosen by the radio group. A read shows the value in
 * decimal in Edit1 and in hexadecimal in Label3's caption. Every reply is also stored in
 * Form2->LastReply.
 */
#include "fiscal/Unit50.h"

#include "device/DeviceReply.h"
#include "device/Settings.h"
#include "fiscal/ModemReport.h"
#include "platform/Clock.h"
#include "platform/Numbers.h"
#include "state/ReplyJudge.h"
#include "state/Unit2.h"
#include "state/WindowChecks.h"
#include "ui/Dialogs.h"

TForm50* Form50 = nullptr;

namespace {

const QString HexCaption = QStringLiteral("Значение ID_DEV (Hex): ");
// Index of the "Из карточки" radio item, which selects command 4Dh instead of 4Ch.
constexpr int CardItem = 1;
// Long enough for the cleared values to be seen before the read.
constexpr int ReadPauseMs = 500;

}  // namespace

TForm50::TForm50(TApplication& app) : TForm(app) {
    setupUi(this);
    Edit6->SetText(DefaultPassword());
    RadioGroup1->Items->Add(QStringLiteral("Из фискальной памяти"));
    RadioGroup1->Items->Add(QStringLiteral("Из карточки"));
    RadioGroup1->SetItemIndex(0);
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
}

void TForm50::Button3Click(TObject*) {
    Close();
}

void TForm50::Button2Click(TObject*) {
    // An empty ID_DEV is refused with its own message before the typed-field checks run.
    if (Edit1->Text().isEmpty()) {
        ShowMessage(QStringLiteral("Не введён ID_DEV. Ошибка!"));
        return;
    }
    if (!CheckTypedFields(
            {{QStringLiteral("Пароль"), Edit6->Text()}, {QStringLiteral("Значение ID_DEV"), Edit1->Text()}}))
        return;
    DeviceReply* reply = SendTextCommand(0x4B, Edit6->Text() + QLatin1Char(';') + Edit1->Text() + QLatin1Char(';'));
    Form2->LastReply = reply;
    if (IsNoReply(reply)) {
        ShowMessage(QStringLiteral("Ошибка выполнения команды установка ID_DEV. Таймаут"));
        return;
    }
    QString text;
    if (JudgeReplyRecord(reply, text))
        ShowMessage(QStringLiteral("Успешно!"));
    else
        ShowMessage(FailureMessage(QStringLiteral("Проверка состояния регистратора"), text));
}

void TForm50::Button1Click(TObject*) {
    const QString password = Edit6->Text();
    if (!CheckTypedFields({{QStringLiteral("Пароль"), password}})) return;
    // The old value and hex caption are blanked and repainted before the pause, so a failed read
    // does not leave the previous ID_DEV on screen.
    Edit1->Clear();
    Label3->SetCaption(HexCaption);
    Repaint();
    Sleep(ReadPauseMs);
    const int code = RadioGroup1->ItemIndex() == CardItem ? 0x4D : 0x4C;
    DeviceReply* reply = SendTextCommand(code, password + QLatin1Char(';'));
    Form2->LastReply = reply;
    if (IsNoReply(reply)) {
        ShowMessage(QStringLiteral("Ошибка выполнения команды. Таймаут"));
        return;
    }
    // A reply that arrived but did not succeed shows only the raw error code, and Edit1 stays
    // empty.
    if (OutcomeOf(reply) != ReplyOutcome::Success) {
        ShowMessage(QStringLiteral("Чтение ID_DEV, код ошибки:\n  ") + ErrorCodeOf(reply));
        return;
    }
    Edit1->SetText(FieldText(reply, 0));
    // Anything but a whole 32-bit number ends here with the conversion error.
    const int idDev = StrToInt(Edit1->Text());
    // The cast reinterprets a negative value as its unsigned 32-bit pattern, so -1 is formatted as
    // 0xFFFFFFFF.
    Label3->SetCaption(HexCaption + QString::fromLatin1(FormatHexUpper(static_cast<unsigned>(idDev), 8)));
    ShowMessage(QStringLiteral("Успешно!"));
}
