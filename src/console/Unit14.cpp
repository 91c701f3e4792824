/*
 * A small window that sends one command, typed as a two-character code plus password and data, and
 * shows the reply's error code, text and status bytes. The command goes out from Button1 or on
 * Enter in the data edit. The password edit is filled from the settings once, on first show. Each
 * activation clears the result edits and disables the status-byte view until a command has been
 * sent.
 */
#include "console/Unit14.h"

#include "console/ConsoleCommand.h"
#include "device/DeviceReply.h"
#include "device/Exchange.h"
#include "device/Settings.h"
#include "platform/Cp1251.h"
#include "state/Unit2.h"
#include "state/Unit5.h"
#include "ui/Dialogs.h"

TForm14* Form14 = nullptr;

TForm14::TForm14(TApplication& app) : TForm(app) {
    setupUi(this);
    // A tool window's border: system menu and close box, no maximise.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    StatusBar1->SetSimplePanel(false);
    StatusBar1->AddPanel();
    OnShow = [this](TObject* s) { FormShow(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Edit1->OnKeyDown = [this](TObject* s, Word& key, TShiftState shift) { Edit1KeyDown(s, key, shift); };
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
}

void TForm14::FormShow(TObject*) {
    // The password the settings file names is known once the main window has found the file.
    if (!passwordFilled_) {
        passwordFilled_ = true;
        Edit5->SetText(DefaultPassword());
    }
}

void TForm14::FormActivate(TObject*) {
    SpeedButton2->SetEnabled(false);
    Edit3->Clear();
    Edit4->Clear();
    Edit1->SetFocus();
}

void TForm14::Button1Click(TObject*) {
    Edit2->Clear();
    Edit3->Clear();
    Edit4->Clear();
    // Only the first two characters of the code edit are parsed; anything typed after them is
    // ignored.
    const std::optional<int> code = CommandCodeOf(Edit6->Text().left(2));
    if (!code) {
        ShowMessage(QStringLiteral("Неверный код команды"));
        return;
    }
    // Password and data are joined with ';' into the one parameter text the command carries, e.g.
    // "000000" and "1" give "000000;1".
    const ParameterCheck text = CheckParameterText(Edit5->Text() + QLatin1Char(';') + Edit1->Text());
    if (!text.Ok()) {
        ShowMessage(text.Error);
        return;
    }
    DeviceReply* reply = SendCommand(*code, text.Bytes);
    // Stored before any check, so even a missing or corrupt reply replaces the previous one there.
    Form2->LastReply = reply;
    SpeedButton2->SetEnabled(true);
    // A missing or corrupt reply must not show as a result: its record holds nothing of this command.
    if (IsNoReply(reply)) {
        ShowMessage(QStringLiteral("Таймаут устройства! Ошибка!"));
        return;
    }
    if (reply->ChecksumError != 0 || (reply->StatusFlags & ChecksumMismatch) != 0) {
        ShowMessage(QStringLiteral("Неверная контрольная сумма"));
        return;
    }
    Edit3->SetText(ErrorCodeOf(reply));
    Edit2->SetText(reply->ReplyText != nullptr ? FromCp1251(reply->ReplyText) : QString());
    Edit4->SetText(StatusBytesText(reply));
}

void TForm14::Button2Click(TObject*) {
    Close();
}

void TForm14::Edit1KeyDown(TObject*, Word& Key, TShiftState) {
    // Enter sends exactly as the button does, with the same checks and messages.
    if (Key == VK_RETURN) Button1Click(Button1);
}

void TForm14::SpeedButton2Click(TObject*) {
    Form5->ShowModal();
}
