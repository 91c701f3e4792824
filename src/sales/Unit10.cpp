/*
 * Shows the registrar's free resources and the fiscal programming steps it still permits. The
 * report button checks the password and sends the request. It then reads reply fields 0 to 5 into
 * the permission boxes and 6 to 11 into the resource edits, in the order the constructor fixes.
 * The status-byte view is offered only after a report has been asked for.
 */
#include "sales/Unit10.h"

#include "device/DeviceApi.h"
#include "platform/Numbers.h"
#include "state/ReplyJudge.h"
#include "state/Unit2.h"
#include "state/Unit5.h"
#include "state/WindowChecks.h"
#include "ui/Dialogs.h"

TForm10* Form10 = nullptr;

namespace {

const QString FreeResourcesTitle = QStringLiteral("Информация о свободных ресурсах и статусе");

}  // namespace

TForm10::TForm10(TApplication& app) : TForm(app) {
    setupUi(this);
    // The array order is the reply field order: CheckBox1 takes field 0 and Edit2 takes field 6.
    permissionBoxes_ = {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6};
    resourceEdits_ = {Edit2, Edit3, Edit4, Edit5, Edit6, Edit7};
    OnActivate = [this](TObject* s) { FormActivate(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
}

void TForm10::FormActivate(TObject*) {
    Edit8->Clear();
    Button4->SetEnabled(false);
}

void TForm10::Button1Click(TObject*) {
    if (!CheckTypedFields({{QStringLiteral("Пароль"), Edit1->Text()}})) return;
    // The status view is enabled before the request is sent, so it is offered after a failed
    // attempt as well.
    Button4->SetEnabled(true);
    Edit8->Clear();
    int error = 0;
    Form2->LastReply = GetFreeResources(Edit1->Text(), error);
    Edit8->SetText(ErrorCodeOf(Form2->LastReply));
    if (ReportFailure(Form2->LastReply, FreeResourcesTitle)) return;
    // A short reply leaves its missing fields empty and their boxes clear: FieldText reads nothing past them.
    const DeviceReply* reply = Form2->LastReply;
    for (int i = 0; i < static_cast<int>(permissionBoxes_.size()); ++i)
        permissionBoxes_[i]->SetChecked(LeadingDecimal(FieldText(reply, i)) == 1);
    for (int i = 0; i < static_cast<int>(resourceEdits_.size()); ++i)
        resourceEdits_[i]->SetText(FieldText(reply, 6 + i));
    ShowMessage(FreeResourcesTitle + QStringLiteral(" - Успешно!"));
}

void TForm10::Button4Click(TObject*) {
    Form5->ShowModal();
}

void TForm10::Button2Click(TObject*) {
    // Disabling the status view here means a reopened window starts without it, just as
    // FormActivate does.
    Button4->SetEnabled(false);
    Close();
}
