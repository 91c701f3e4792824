#include "sales/Unit8.h"

#include <QStringList>

#include "device/DeviceApi.h"
#include "sales/SalesRules.h"
#include "state/Unit2.h"
#include "state/WindowChecks.h"
#include "ui/Dialogs.h"

TForm8* Form8 = nullptr;

TForm8::TForm8(TApplication& app) : TForm(app) {
    setupUi(this);
    Memo1->OnKeyPress = [this](TObject* s, QChar& key) { Memo1KeyPress(s, key); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
}

void TForm8::Memo1KeyPress(TObject*, QChar& Key) {
    // The character stays in the memo; printing leaves it out.
    if (Key == QLatin1Char(';'))
        MessageBox(QStringLiteral("; - недопустимый символ, \n   будет удален при печати чека!"),
                   QStringLiteral("Ввод текста"), MB_OK);
}

void TForm8::Button2Click(TObject*) {
    const QString password = Edit1->Text();
    if (!CheckTypedFields({{QStringLiteral("Пароль"), password}})) return;
    // 60h and 65h carry the password alone, 65h with its flag.
    if (!CheckParameterText(QStringLiteral("Пароль"), {password, QStringLiteral("0")})) return;
    // Every line is checked, with the password it goes out with, before the document is opened: a line that
    // cannot go out never leaves the document open or the receipt half printed.
    QStringList lines;
    for (int i = 0; i < Memo1->Lines->Count(); ++i) {
        const QString line = NonFiscalLine(Memo1->Lines->Strings(i));
        const QString control = QStringLiteral("Строка %1").arg(i + 1);
        if (!CheckTypedFields({{control, line}})) return;
        if (!CheckParameterText(control, {password, line})) return;
        lines << line;
    }

    int error = 0;
    Form2->LastReply = OpenNonFiscalReceipt(password, error);
    if (ReportFailureText(Form2->LastReply)) return;
    for (const QString& line : lines) {
        Form2->LastReply = PrintText(password, line, error);
        if (ReportFailureText(Form2->LastReply)) return;  // the document stays open; annulment can close it
    }
    Form2->LastReply = CloseNonFiscalReceipt(password, error);
    ReportFailureText(Form2->LastReply);
}

void TForm8::Button1Click(TObject*) {
    Close();
}
