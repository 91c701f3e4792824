/*
 * Runs the operators window. Each action converts the operator number from Edit5, checks the typed
 * fields, sends one command and passes the reply to Succeeded, which stores it in Form2->LastReply
 * and shows any refusal. Setting sends the number, the operator password and the name; reading
 * fills in the name and the sales box; deleting sends the number as typed.
 */
#include "utilities/Unit12.h"

#include "device/DeviceApi.h"
#include "platform/Numbers.h"
#include "state/ReplyJudge.h"
#include "state/Unit2.h"
#include "state/WindowChecks.h"
#include "ui/Dialogs.h"

TForm12* Form12 = nullptr;

TForm12::TForm12(TApplication& app) : TForm(app) {
    setupUi(this);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
}

std::optional<int> TForm12::OperatorNumber() const {
    try {
        // Only a failed conversion is refused here. Any number StrToInt accepts, negative ones
        // included, goes on to the command.
        return StrToInt(Edit5->Text());
    } catch (const EConvertError&) {
        ShowMessage(QStringLiteral("Ошибка! Номер оператора неверный."));
        return std::nullopt;
    }
}

// Stores the reply before judging it, so even a refused one becomes Form2->LastReply.
bool TForm12::Succeeded(DeviceReply* reply, int number) const {
    Form2->LastReply = reply;
    QString text;
    if (!JudgeReplyRecord(reply, text)) {
        ShowMessage(QStringLiteral("Оператор ") + QString::number(number) + QStringLiteral(" \n  ") + text);
        return false;
    }
    return true;
}

void TForm12::Button1Click(TObject*) {
    const std::optional<int> number = OperatorNumber();
    if (!number) return;
    const QString access = QStringLiteral("Пароль");
    // The fields are checked one by one and then as the command's whole parameter text, with the
    // number in decimal. Nothing is sent if either check fails.
    if (!CheckTypedFields({{access, Edit4->Text()},
                           {QStringLiteral("Пароль оператора"), Edit1->Text()},
                           {QStringLiteral("Имя"), Edit2->Text()}}) ||
        !CheckParameterText(access, {Edit4->Text(), QString::number(*number), Edit1->Text(), Edit2->Text()}))
        return;
    int error = 0;
    // On failure the message names the operator number; no success message follows.
    if (!Succeeded(SetOperatorParams(Edit4->Text(), *number, Edit1->Text(), Edit2->Text(), error), *number)) return;
    ShowMessage(QStringLiteral("Успешно!"));
}

void TForm12::Button3Click(TObject*) {
    const std::optional<int> number = OperatorNumber();
    if (!number) return;
    const QString access = QStringLiteral("Пароль");
    if (!CheckTypedFields({{access, Edit4->Text()}}) ||
        !CheckParameterText(access, {Edit4->Text(), QString::number(*number)}))
        return;
    int error = 0;
    // The reply is judged before any field is read, so the window shows nothing from a refused
    // reply.
    DeviceReply* reply = GetOperatorParams(Edit4->Text(), *number, error);
    if (!Succeeded(reply, *number)) return;
    // A reply without the name shows none.
    Edit3->SetText(reply->FieldCount >= 2 ? FieldText(reply, 1) : QString());
    // The box is checked only when field 0 is exactly "1"; any other value unchecks it.
    CheckBox1->SetChecked(FieldText(reply, 0) == QLatin1String("1"));
    ShowMessage(QStringLiteral("Успешно!"));
}

void TForm12::Button4Click(TObject*) {
    const std::optional<int> number = OperatorNumber();
    if (!number) return;
    const QString access = QStringLiteral("Пароль");
    if (!CheckTypedFields({{access, Edit4->Text()}}) ||
        !CheckParameterText(access, {Edit4->Text(), QString::number(*number)}))
        return;
    // -1 deletes every operator; the registrar asks nothing and neither does the window.
    int error = 0;
    // The typed number goes out unchanged, so -1 reaches ClearOpetratorPsw as it is.
    if (!Succeeded(ClearOpetratorPsw(Edit4->Text(), *number, error), *number)) return;
    ShowMessage(QStringLiteral("Успешно!"));
}

void TForm12::Button2Click(TObject*) {
    Close();
}
