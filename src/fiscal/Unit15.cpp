/*
 * Window that sets the registrar's date and time and its factory number. Each activation fills the
 * date and time edits from the PC clock. Setting the time checks the typed fields and sends
 * SetDateTime; only on success does it restart the registrar and show Label6. Setting the number
 * first hides Label6, rejects numbers of six characters or fewer, then sends SetSerialNumber.
 * Every reply goes into Form2->LastReply.
 */
#include "fiscal/Unit15.h"

#include "device/DeviceApi.h"
#include "device/DeviceReply.h"
#include "device/Settings.h"
#include "platform/Clock.h"
#include "state/Unit2.h"
#include "state/WindowChecks.h"
#include "ui/Dialogs.h"

TForm15* Form15 = nullptr;

namespace {

const QString TimeoutText = QStringLiteral("Таймаут устройства! Ошибка!");

}  // namespace

TForm15::TForm15(TApplication& app) : TForm(app) {
    setupUi(this);
    // Read from the settings file once, at construction; after that the edit keeps whatever is
    // typed.
    Edit3->SetText(DefaultPassword());
    Label6->SetFontColor(clRed);
    QFont font = Label6->font();
    font.setPixelSize(13);
    Label6->setFont(font);
    // Hidden until a time setting succeeds; setting the number hides it again.
    Label6->SetVisible(false);
    StatusBar1->SetSimpleText(QStringLiteral("Установка текущего времени и заводского номера"));

    OnActivate = [this](TObject* s) { FormActivate(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
}

// The PC's clock at each opening; message boxes do not activate the window, so a typed date survives them.
void TForm15::FormActivate(TObject*) {
    const LocalTime now = GetLocalTime();
    Edit1->SetText(DateDDMMYY(now));
    Edit2->SetText(TimeHHMM(now));
}

void TForm15::Button1Click(TObject*) {
    Close();
}

void TForm15::Button3Click(TObject*) {
    const QString password = Edit3->Text();
    if (!CheckTypedFields({{QStringLiteral("Пароль"), password},
                           {QStringLiteral("Дата (DDMMYY)"), Edit1->Text()},
                           {QStringLiteral("Время (HHMM)"), Edit2->Text()}}))
        return;
    int error = 0;
    DeviceReply* reply = SetDateTime(password, Edit1->Text(), Edit2->Text(), error);
    // Stored before the outcome is judged, so a failed reply is kept too.
    Form2->LastReply = reply;
    if (ShowOutcome(reply, TimeoutText, QString(), QStringLiteral("Ошибка установки времени!")) !=
        ReplyOutcome::Success)
        return;
    // The registrar takes the new time only after a restart; whether the restart answers is of no interest.
    RestartDevice(password, error);
    // Shown only after a successful set and the restart request.
    Label6->SetVisible(true);
}

void TForm15::Button2Click(TObject*) {
    Label6->SetVisible(false);
    // Checked before the field checks, so a seven-character number is the shortest that goes on.
    if (Edit4->Text().size() <= 6) {
        ShowMessage(QStringLiteral("Неверное количество символов в номере! \n Заводской номер не установлен!"));
        return;
    }
    if (!CheckTypedFields(
            {{QStringLiteral("Пароль"), Edit3->Text()}, {QStringLiteral("Заводской номер"), Edit4->Text()}}))
        return;
    int error = 0;
    DeviceReply* reply = SetSerialNumber(Edit3->Text(), Edit4->Text(), error);
    Form2->LastReply = reply;
    ShowOutcome(reply, TimeoutText, QStringLiteral("Успешно. Заводской номер установлен!"),
                QStringLiteral("Заводской номер не установлен!"));
}
