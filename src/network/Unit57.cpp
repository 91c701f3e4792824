/*
 * Implements the payment recipient and additional report window, where each action sends one
 * command to the registrar. Both actions follow the same order. The typed fields are checked one
 * by one, then joined into a parameter text, and the password and that text are checked again as
 * one line. Only then is the command sent, after which the reply is judged. A missing reply ends
 * the action with the timeout message, so a reply is judged only after it is known to exist. The
 * window keeps no state of its own beyond its controls.
 */
#include "network/Unit57.h"

#include "device/DeviceReply.h"
#include "device/Settings.h"
#include "network/ServerWindowSteps.h"
#include "sales/ReportKinds.h"
#include "state/ReplyJudge.h"
#include "state/WindowChecks.h"
#include "ui/Dialogs.h"

TForm57* Form57 = nullptr;

namespace {

constexpr int SetRecipientParams = 0x5A;
constexpr int PrintAdditionalReport = 0xA6;

const QString Timeout = QStringLiteral("Ошибка! Таймаут устройства!");

// The recipient's fields and the report's are sent as typed, each followed by ";"; only what would break the
// parameter text is refused.
QString JoinedFields(std::initializer_list<const TEdit*> edits) {
    QString fields;
    for (const TEdit* edit : edits)
        fields += edit->Text() + u';';
    return fields;
}

}  // namespace

TForm57::TForm57(TApplication& app) : TForm(app) {
    setupUi(this);
    setWindowFlags(Qt::Tool);
    Edit9->SetText(DefaultPassword());
    // The tooltip shows the numeric values of the report type constants, so the user types the
    // number that stands for each report.
    Edit7->setToolTip(QStringLiteral("%1 - отчет по отделам, %2 - отчет по операторам, %3 - контрольная лента,\n"
                                     "%4 - настройки сети Ethernet, %5 - дополнительный отчет")
                          .arg(AdditionalReportDepartments)
                          .arg(AdditionalReportOperators)
                          .arg(AdditionalReportControlTape)
                          .arg(AdditionalReportNetworkSettings)
                          .arg(AdditionalReportLastListed));
    // Only three buttons are wired, one per private handler.
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
}

void TForm57::Button2Click(TObject*) {
    if (!CheckTypedFields({{QStringLiteral("Пароль"), Edit9->Text()},
                           {QStringLiteral("Код описания"), Edit1->Text()},
                           {QStringLiteral("Тип"), Edit2->Text()},
                           {QStringLiteral("Счет"), Edit3->Text()},
                           {QStringLiteral("Название банка"), Edit4->Text()},
                           {QStringLiteral("МФО банка"), Edit5->Text()},
                           {QStringLiteral("Код ЕДРПОМ"), Edit6->Text()}}))
        return;
    // Each field is followed by ";", the last one included: fields "1", "2" and "3" give "1;2;3;".
    const QString fields = JoinedFields({Edit1, Edit2, Edit3, Edit4, Edit5, Edit6});
    // Checks the password and the joined fields as one text, in the order password, ";" and
    // fields, so a problem in the combined line is reported under this label before anything is
    // sent.
    if (!CheckTypedTexts({{QStringLiteral("Параметры получателей"), Edit9->Text() + u';' + fields}})) return;
    const DeviceReply* reply = SendServerCommand(SetRecipientParams, Edit9->Text(), fields);
    // Without a reply there is nothing to judge, so only the timeout is shown.
    if (IsNoReply(reply)) {
        ShowMessage(Timeout);
        return;
    }
    // ReportFailure returns true when the reply was a failure, and by then it has already shown
    // its message.
    if (ReportFailure(reply, QStringLiteral("Ошибка установки параметров получателей"))) return;
    ShowMessage(QStringLiteral("Успешно! Параметры установлены!"));
}

void TForm57::Button3Click(TObject*) {
    if (!CheckTypedFields({{QStringLiteral("Пароль"), Edit9->Text()},
                           {QStringLiteral("Тип отчета"), Edit7->Text()},
                           {QStringLiteral("Доп. парам1 (резерв)"), Edit8->Text()},
                           {QStringLiteral("Доп. парам2 (резерв)"), Edit10->Text()}}))
        return;
    const QString fields = JoinedFields({Edit7, Edit8, Edit10});
    if (!CheckTypedTexts({{QStringLiteral("Параметры отчета"), Edit9->Text() + u';' + fields}})) return;
    const DeviceReply* reply = SendServerCommand(PrintAdditionalReport, Edit9->Text(), fields);
    if (IsNoReply(reply)) {
        ShowMessage(Timeout);
        return;
    }
    // This title has no colon of its own after it.
    if (QString text; !JudgeReplyRecord(reply, text)) {
        // The judged reply text goes on a new line after two spaces, since the title ends without
        // a colon.
        ShowMessage(QStringLiteral("Ошибка печати дополнительных отчетов\n  ") + text);
        return;
    }
    ShowMessage(QStringLiteral("Успешно!"));
}

void TForm57::Button1Click(TObject*) {
    Close();
}
