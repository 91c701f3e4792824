/*
 * Sets the registrar's programming, reports and administrator passwords with one command
 * authorised by the administrator password in Edit5. All four fields are checked before sending,
 * and the reply is stored in Form2->LastReply before it is judged.
 */
#include "utilities/Unit13.h"

#include "device/DeviceApi.h"
#include "state/ReplyJudge.h"
#include "state/Unit2.h"
#include "state/WindowChecks.h"
#include "ui/Dialogs.h"

TForm13* Form13 = nullptr;

TForm13::TForm13(TApplication& app) : TForm(app) {
    setupUi(this);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
}

void TForm13::Button1Click(TObject*) {
    if (!CheckTypedFields({{QStringLiteral("Пароль администратора"), Edit5->Text()},
                           {QStringLiteral("Новый пароль программирования"), Edit2->Text()},
                           {QStringLiteral("Новый пароль отчетов"), Edit3->Text()},
                           {QStringLiteral("Новый пароль администратора"), Edit4->Text()}}))
        return;
    int error = 0;
    // The arguments follow the field labels: current administrator password, then the new
    // programming, reports and administrator passwords.
    DeviceReply* reply = SetModePsw(Edit5->Text(), Edit2->Text(), Edit3->Text(), Edit4->Text(), error);
    Form2->LastReply = reply;
    QString text;
    if (!JudgeReplyRecord(reply, text)) {
        // A refusal only shows the error text; the typed fields stay for another try.
        ShowMessage(QStringLiteral("Ошибка установки паролей: \n  ") + text);
        return;
    }
    ShowMessage(QStringLiteral("Успешно!"));
}

void TForm13::Button3Click(TObject*) {
    Close();
}
