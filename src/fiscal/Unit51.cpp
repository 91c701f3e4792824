/*
 * Reads a status report from the registrar and asks it to send what it holds at once. The
 * constructor puts the default password into Edit3, ties the eight status boxes to the bits of one
 * byte and wires the three buttons. Each command stores its reply in Form2->LastReply before
 * judging it. A missing reply shows only the time-out text; otherwise the error code goes to Edit7
 * first, and a failure stops with its message. The report fills its edits and boxes only on
 * success.
 */
#include "fiscal/Unit51.h"

#include "device/DeviceReply.h"
#include "device/Settings.h"
#include "fiscal/ModemReport.h"
#include "state/Unit2.h"
#include "state/WindowChecks.h"
#include "ui/Dialogs.h"

TForm51* Form51 = nullptr;

namespace {

const QString TimeoutText = QStringLiteral("Таймаут устройства! Ошибка!");
const QString FailureText = QStringLiteral("Состояние модема. Ошибка!");

}  // namespace

TForm51::TForm51(TApplication& app) : TForm(app) {
    setupUi(this);
    // No buttons in the title bar: "Закрыть" closes the window.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Edit3->SetText(DefaultPassword());
    // The array index is the bit number, so the order matters: bit 2 is CheckBox12 and bit 3 is
    // CheckBox11.
    statusBoxes_ = {CheckBox9, CheckBox10, CheckBox12, CheckBox11, CheckBox13, CheckBox14, CheckBox15, CheckBox16};
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button28->OnClick = [this](TObject* s) { Button28Click(s); };
}

void TForm51::Button1Click(TObject*) {
    Close();
}

void TForm51::Button28Click(TObject*) {
    if (!CheckTypedFields({{QStringLiteral("Пароль"), Edit3->Text()}})) return;
    // The password is followed by the print flag, e.g. password "1234" with CheckBox8 checked
    // sends "1234;1;".
    const QString printFlag = CheckBox8->Checked() ? QStringLiteral(";1;") : QStringLiteral(";0;");
    DeviceReply* reply = SendTextCommand(0xEA, Edit3->Text() + printFlag);
    // Kept before any check, so Form2 sees this exchange even when no reply came.
    Form2->LastReply = reply;
    if (IsNoReply(reply)) {
        ShowMessage(TimeoutText);
        return;
    }
    // The error code is shown before the outcome is judged, so a failed command still shows its
    // code.
    Edit7->SetText(ErrorCodeOf(reply));
    if (OutcomeOf(reply) != ReplyOutcome::Success) {
        ShowMessage(FailureText);
        return;
    }
    // Fields 1 to 4 are written only after success; on a time-out or failure these edits and the
    // boxes keep what they showed before.
    Edit32->SetText(FieldText(reply, 1));
    Edit35->SetText(FieldText(reply, 2));
    Edit36->SetText(FieldText(reply, 3));
    Edit37->SetText(FieldText(reply, 4));
    // Each box takes its bit of field 0's byte, e.g. 05h checks CheckBox9 and CheckBox12 and
    // clears the other six.
    const uint8_t status = ModemStatusByte(FieldText(reply, 0));
    for (size_t bit = 0; bit < statusBoxes_.size(); ++bit)
        statusBoxes_[bit]->SetChecked((status >> bit) & 1);
}

// Service counter 21 set to 1 makes the module send what it holds at once; it goes with the default password.
void TForm51::Button2Click(TObject*) {
    // Neither Edit3 nor CheckTypedFields is involved, so this goes out even when the password edit
    // is empty.
    DeviceReply* reply = SendTextCommand(0x88, DefaultPassword() + QStringLiteral(";21;1;"));
    Form2->LastReply = reply;
    if (IsNoReply(reply)) {
        ShowMessage(TimeoutText);
        return;
    }
    Edit7->SetText(ErrorCodeOf(reply));
    if (OutcomeOf(reply) != ReplyOutcome::Success) ShowMessage(FailureText);
}
