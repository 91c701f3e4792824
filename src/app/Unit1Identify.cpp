#include "app/Unit1.h"

#include "app/ModelRules.h"
#include "device/DeviceApi.h"
#include "device/Settings.h"
#include "fiscal/Unit26.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "state/ReplyJudge.h"
#include "state/StatusRefresh.h"
#include "state/Unit2.h"
#include "state/Unit5.h"
#include "ui/Dialogs.h"
#include "utilities/Unit11.h"
#include "utilities/Unit34.h"

// The identification of a registrar that the endpoint has attached, and the status button. Both run the
// diagnostics command and adapt the windows to the model; the connection panel hands over to them here.

namespace {

QString StatusTextOf(const DeviceReply* reply) {
    return ModelStatusText(FieldText(reply, 0), FieldText(reply, 1), FieldText(reply, 2),
                           !IsNoReply(reply) && InServiceMode(reply->StatusBytes[0]));
}

}  // namespace

TForm1::AttemptEnd TForm1::IdentifyRegistrar() {
    int error = 0;
    QString errorText;

    Form2->LastReply = GetDiagnosticInfo(DefaultPassword(), error);
    if (!JudgeReplyRecord(Form2->LastReply, errorText)) {
        SetLamps(clRed);
        Button3->SetCaption("Подключить");
        ShowMessage(FailureMessage(StatusCheckTitle, errorText));
        Button4->SetEnabled(false);
        Button5->SetEnabled(false);
        Button3->SetEnabled(true);
        return AttemptEnd::Finished;
    }
    if (!ReadinessCheck()) return AttemptEnd::Restart;

    const DeviceReply* first = Form2->LastReply;
    StatusBar1->SetSimpleText(ModelStatusText(FieldText(first, 0), FieldText(first, 1), FieldText(first, 2)));
    // A line width or tax group count that is not a number ends the attempt as not connected.
    const std::optional<int> lineWidth = WholeNumberField(FieldText(first, 8));
    if (!lineWidth) {
        FailIdentification();
        return AttemptEnd::Finished;
    }
    LineWidthChars = *lineWidth;
    TaxGroupCount = 0;
    const std::optional<int> taxGroups = WholeNumberField(FieldText(first, 9));
    if (!taxGroups) {
        FailIdentification();
        return AttemptEnd::Finished;
    }
    TaxGroupCount = *taxGroups;
    StatusBar1->SetSimpleText(StatusTextOf(first));

    Sleep(20);
    SetLamps(clYellow);
    Sleep(20);
    SetLamps(clLime);
    Button3->SetCaption("Отключить");
    Button4->SetEnabled(true);
    Button5->SetEnabled(true);
    Button3->SetEnabled(true);

    Form2->UkrVersion = GetPrivateProfileInt("UkrVer", "Version", -1, Form2->IniFileName);
    Form26->CheckBox16->SetVisible(false);
    Form26->CheckBox17->SetVisible(false);

    // The parameters only choose the tape warning; their error code does not stop the identification.
    Form2->LastReply = GetRegistratorParams(DefaultPassword(), error);
    const bool narrowTape = NarrowTapeSelected(FieldText(Form2->LastReply, 3));
    Form11->Label5->SetCaption(TapeWarningText(narrowTape));

    Form2->LastReply = GetDiagnosticInfo(DefaultPassword(), error);
    if (!JudgeReplyRecord(Form2->LastReply, errorText)) {
        ShowMessage(FailureMessage(StatusCheckTitle, errorText));
        Button5->SetEnabled(false);
        Button4->SetEnabled(false);
        Button3->SetEnabled(true);
        return AttemptEnd::Finished;
    }
    const DeviceReply* second = Form2->LastReply;
    Form34->PaymentFormCount = PaymentFormCountFrom(FieldText(second, 10));
    const std::optional<int> secondLineWidth = WholeNumberField(FieldText(second, 8));
    if (!secondLineWidth) {
        Button3->SetCaption("Подключить");
        FailIdentification();
        return AttemptEnd::Finished;
    }
    LineWidthChars = *secondLineWidth;
    DeviceModelName = FieldText(second, 0);
    ApplyModelRules(narrowTape);
    StatusBar1->SetSimpleText(StatusTextOf(second));
    TaxGroupCount = LeadingDecimal(FieldText(second, 9));
    Form2->StatusReadFlag = 1;

    if (const std::optional<QString> version = ProtocolVersionFor(Form2->UkrVersion, FieldText(second, 1)))
        Form2->ProtocolVersion = *version;
    Button3->SetEnabled(true);
    return AttemptEnd::Finished;
}

void TForm1::FailIdentification() {
    SetLamps(clRed);
    Button4->SetEnabled(false);
    Button5->SetEnabled(false);
    Button3->SetEnabled(true);
    ShowMessage("Ошибка чтения ID_DEV!");
}

void TForm1::ApplyModelRules(bool narrowTape) {
    Form11->Edit2->SetText(QString::number(TapeWidthChars(DeviceModelName, LineWidthChars, narrowTape)));

    const bool dataTransferModule = HasDataTransferModule(DeviceModelName);
    const CashDrawerBitCaptions captions = StatusByte5Captions(dataTransferModule);
    Form5->CheckBox41->SetCaption(captions.Bit0);
    Form5->CheckBox42->SetCaption(captions.Bit1);
    N42->SetVisible(!dataTransferModule);
    IDDEV1->SetVisible(!dataTransferModule);

    // The control-tape box was hidden before the parameters were read; its model leaves the 57 mm box as it was.
    switch (OptionalParameterBoxFor(DeviceModelName)) {
        case OptionalParameterBox::ControlTapeSmallFont:
            Form26->CheckBox17->SetVisible(true);
            break;
        case OptionalParameterBox::Paper57mm:
            Form26->CheckBox17->SetVisible(false);
            Form26->CheckBox18->SetVisible(true);
            break;
        case OptionalParameterBox::None:
            Form26->CheckBox18->SetVisible(false);
            break;
    }

    const bool tkm = IsTkmFamily(DeviceModelName);
    TKM2K81->SetEnabled(tkm);
    N12->SetEnabled(!tkm);
    Form2->ModelFamilyFlag = tkm ? 1 : 0;
}

void TForm1::StatusButtonCheck() {
    // A registrar that answered with an error code still has its facts read; one that did not answer has none.
    if (!RequestDiagnostics() && IsNoReply(Form2->LastReply)) return;
    TakeDiagnostics(Form2->LastReply);
    // A line width that is not a number ends the handler here, shown by the application.
    LineWidthChars = StrToInt(FieldText(Form2->LastReply, 8));
    Form5->ShowModal();
    Form2->StatusReadFlag = 1;
}
