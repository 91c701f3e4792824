/*
 * Runs one service cash-in or cash-out on the registrar from the amount, operator and password
 * typed into the window. Both buttons go through ServiceCash, which parses the amount, checks the
 * typed values and checks that every parameter text fits before sending anything. Depending on the
 * protocol version and access level, it then sends either one cash command or an open, amount and
 * close sequence. Each reply is stored in Form2->LastReply, and field 0 of the amount reply is
 * shown in Edit2.
 */
#include "sales/Unit9.h"

#include "device/DeviceApi.h"
#include "platform/Numbers.h"
#include "sales/SalesRules.h"
#include "state/ReplyJudge.h"
#include "state/Unit2.h"
#include "state/WindowChecks.h"
#include "ui/Dialogs.h"

TForm9* Form9 = nullptr;

namespace {

const QString PasswordControl = QStringLiteral("Пароль");
const QString AmountControl = QStringLiteral("Сумма");

}  // namespace

TForm9::TForm9(TApplication& app) : TForm(app) {
    setupUi(this);
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
}

void TForm9::ServiceCash(bool cashOut, const QString& title, const QString& successText) {
    double amount = 0;
    if (!ParseAmount(Edit1->Text(), amount)) {
        ShowMessage(QStringLiteral("Неверно введенная сумма.\nРазделитель дробной части '.' либо ','"));
        return;
    }
    if (!CheckTypedFields({{PasswordControl, Edit5->Text()}})) return;
    const int operatorNumber = StrToInt(Edit3->Text());
    // Cash out is sent as a negative amount, so the minus sign is part of amountText and counts
    // toward the fit check below.
    if (cashOut) amount = -amount;
    const QString password = Edit5->Text();
    const QString operatorText = QString::number(operatorNumber);
    const QString amountText = QString::fromLatin1(FormatAmount(amount));
    // The choice depends only on the shared protocol version and access level, and the check below
    // must use the same branch as the send.
    const bool singleCommand = UsesSingleCashCommand(Form2->ProtocolVersion, Form2->AccessLevel);
    // Every text of the run must fit before the first command goes out: a cash command refused after 63h would
    // leave the document open, and the run must never look done.
    if (singleCommand) {
        if (!CheckParameterText(AmountControl, {password, operatorText, amountText})) return;
    } else {
        // This is the text of the opening command: password, operator, then the fixed 0 and 2 that
        // OpenFiscalReceipt is given below.
        if (!CheckParameterText(PasswordControl, {password, operatorText, QStringLiteral("0"), QStringLiteral("2")}))
            return;
        if (!CheckParameterText(AmountControl, {password, QStringLiteral("0"), amountText})) return;
    }
    int error = 0;

    if (singleCommand) {
        // The single command carries the operator and the signed amount together, so no document
        // is opened or closed around it.
        Form2->LastReply = ServiceCashInOut(password, operatorNumber, amount, error);
        if (ReportFailure(Form2->LastReply, title)) return;
        Edit2->SetText(FieldText(Form2->LastReply, 0));
        ShowMessage(successText);
        return;
    }

    // From here on, any failure leaves the earlier steps done, so a failed step returns before the
    // success text is shown.
    Form2->LastReply = OpenFiscalReceipt(password, operatorNumber, 0, 2, error);
    if (ReportFailureText(Form2->LastReply)) return;
    Form2->LastReply = ServiceCashAmount(password, 0, amount, error);
    if (ReportFailure(Form2->LastReply, title)) return;  // the receipt stays open; annulment can close it
    Edit2->SetText(FieldText(Form2->LastReply, 0));
    Form2->LastReply = CloseNonFiscalReceipt(password, error);
    if (ReportFailureText(Form2->LastReply)) return;
    ShowMessage(successText);
}

void TForm9::Button3Click(TObject*) {
    // Cash in keeps the typed amount positive.
    ServiceCash(false, QStringLiteral("Служебный внос денег"), QStringLiteral("Служебный внос денег - Успешно!"));
}

void TForm9::Button2Click(TObject*) {
    ServiceCash(true, QStringLiteral("Служебное изъятие денег"), QStringLiteral("Служебное изъятие денег - Успешно!"));
}

void TForm9::Button1Click(TObject*) {
    Close();
}
