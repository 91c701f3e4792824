/*
 * Lets the user read and set the registrar's decimal point position, offered as 0 to 3 in a
 * drop-down list. Reading and setting both follow the same steps. They check the password field,
 * store the device reply in Form2->LastReply, show its error code in Edit3 and pass the reply to
 * ReportFailure under the window's title. A read then copies the reported position into the list.
 * Each activation puts the list back on position 2, so a position read earlier is not kept when
 * the window is activated again.
 */
#include "fiscal/Unit32.h"

#include "device/DeviceApi.h"
#include "device/DeviceReply.h"
#include "device/Settings.h"
#include "platform/Numbers.h"
#include "state/ReplyJudge.h"
#include "state/Unit2.h"
#include "state/Unit5.h"
#include "state/WindowChecks.h"

TForm32* Form32 = nullptr;

namespace {

const QString Title = QStringLiteral("Позиция десятичной точки");
constexpr int PositionCount = 4;

}  // namespace

TForm32::TForm32(TApplication& app) : TForm(app) {
    setupUi(this);
    // No buttons in the title bar: "Закрыть" closes the window.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The item index equals the position, so Button2Click sends ItemIndex() as the position
    // unchanged.
    for (int position = 0; position < PositionCount; ++position)
        ComboBox1->Items->Add(QString::number(position));
    Edit1->SetText(DefaultPassword());
    OnActivate = [this](TObject* s) { FormActivate(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
}

// Also on return from the status-byte view; a failed read's box does not activate.
void TForm32::FormActivate(TObject*) {
    // Fixed at 2 on every activation, so there is always a selection for Button2Click to send.
    ComboBox1->SetItemIndex(2);
}

void TForm32::Button1Click(TObject*) {
    Close();
}

void TForm32::Button4Click(TObject*) {
    Form5->ShowModal();
}

void TForm32::Button3Click(TObject*) {
    if (!CheckTypedFields({{QStringLiteral("Пароль"), Edit1->Text()}})) return;
    int error = 0;
    DeviceReply* reply = GetDecimalPoint(Edit1->Text(), error);
    Form2->LastReply = reply;
    Edit3->SetText(ErrorCodeOf(reply));
    if (ReportFailure(reply, Title)) return;
    // A position the list does not hold leaves the selection as it was.
    const int position = LeadingDecimal(FieldText(reply, 0));
    if (position >= 0 && position < PositionCount) ComboBox1->SetItemIndex(position);
}

void TForm32::Button2Click(TObject*) {
    if (!CheckTypedFields({{QStringLiteral("Пароль"), Edit1->Text()}})) return;
    int error = 0;
    DeviceReply* reply = SetDecimalPoint(Edit1->Text(), ComboBox1->ItemIndex(), error);
    Form2->LastReply = reply;
    Edit3->SetText(ErrorCodeOf(reply));
    ReportFailure(reply, Title);
}
