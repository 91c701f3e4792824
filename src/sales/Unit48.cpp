/*
 * Runs the X and Z daily reports and a combined step that unloads the control tape, resets it and,
 * when CheckBox1 is checked, clears the goods base. Each run checks the password with
 * DailyReportsPasswordAccepted, enables the status button, clears Edit3 and sends through
 * SendDailyReport. Z and the tape step set Form2->StatusReadFlag to 1. Button4Click enables itself
 * only when StatusReadFlag is 1, clears the code field, and shows the tape step's button only
 * where OffersTapeUnload allows it for the protocol version and access level.
 */
#include "sales/Unit48.h"

#include <cstring>

#include "device/Exchange.h"
#include "device/Settings.h"
#include "platform/Cp1251.h"
#include "sales/DailyReports.h"
#include "sales/ReportKinds.h"
#include "sales/SalesRules.h"
#include "state/Unit2.h"
#include "ui/Dialogs.h"

TForm48* Form48 = nullptr;

namespace {

// Clears the registrar's goods base; the command layer has no function for it.
constexpr int ClearArticulBase = 0x3B;

}  // namespace

TForm48::TForm48(TApplication& app) : TForm(app) {
    setupUi(this);
    setWindowFlags(Qt::Tool | Qt::WindowMinimizeButtonHint);
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
    Button6->OnClick = [this](TObject* s) { Button6Click(s); };
}

void TForm48::Button2Click(TObject*) {
    if (!DailyReportsPasswordAccepted(*Edit1)) return;
    Button4->SetEnabled(true);
    Edit3->Clear();
    // X leaves StatusReadFlag as it was, unlike the Z and tape runs.
    SendDailyReport(ReportX, Edit1->Text(), *Edit3, *Button4, DailyReportsTitle);
}

void TForm48::Button3Click(TObject*) {
    if (!DailyReportsPasswordAccepted(*Edit1)) return;
    Button4->SetEnabled(true);
    Form2->StatusReadFlag = 1;
    Edit3->Clear();
    SendDailyReport(ReportZ, Edit1->Text(), *Edit3, *Button4, DailyReportsTitle);
}

void TForm48::Button6Click(TObject*) {
    if (!DailyReportsPasswordAccepted(*Edit1)) return;
    Button4->SetEnabled(true);
    Form2->StatusReadFlag = 1;
    Edit3->Clear();
    // Each step only after the one before it succeeded: the tape is reset only once it is unloaded.
    if (!SendDailyReport(ReportControlTapeUnload, Edit1->Text(), *Edit3, *Button4, DailyReportsTitle)) return;
    if (!SendDailyReport(ReportControlTapeReset, Edit1->Text(), *Edit3, *Button4, DailyReportsTitle)) return;
    if (CheckBox1->Checked()) {
        // The command text is the default password ended by ';', converted to CP1251.
        const QByteArray text = ToCp1251Lossy(DefaultPassword() + QLatin1Char(';'));
        Form2->LastReply = SendCommand(ClearArticulBase, text);
        // The code is shown before the reply is judged, so it stays visible on an error too.
        Edit3->SetText(ErrorCodeOf(Form2->LastReply));
        if (IsNoReply(Form2->LastReply)) {
            ShowMessage(QStringLiteral("Таймаут устройства! Ошибка!"));
            return;
        }
        // Any error code other than "0000" counts as a failure.
        if (std::strcmp(Form2->LastReply->ErrorCode, "0000") != 0) {
            ShowMessage(QStringLiteral("Ошибка "));
            return;
        }
    }
    // Reached only when every step before it succeeded, including the clearing when CheckBox1
    // asked for it.
    Button4->SetEnabled(true);
    Form2->StatusReadFlag = 1;
}

void TForm48::Button4Click(TObject*) {
    Button4->SetEnabled(false);
    if (Form2->StatusReadFlag == 1) Button4->SetEnabled(true);
    Edit3->Clear();
    // The tape step is offered only where OffersTapeUnload allows it for the current protocol
    // version and access level.
    Button6->SetVisible(OffersTapeUnload(Form2->ProtocolVersion, Form2->AccessLevel));
}

void TForm48::Button1Click(TObject*) {
    CloseDailyReports(*Edit3, *Button4);
    Close();
}
