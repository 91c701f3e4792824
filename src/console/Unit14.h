#pragma once
#include "ui/TForm.h"
#include "ui_Unit14.h"

// Sends one typed command and shows its decoded reply.
class TForm14 final : public TForm, public Ui::TForm14 {
public:
    explicit TForm14(TApplication& app);

private:
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void Button1Click(TObject* Sender);  // "Выполнить"
    void Button2Click(TObject* Sender);  // "Выход"
    void Edit1KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void SpeedButton2Click(TObject* Sender);  // status-byte view

    bool passwordFilled_ = false;
};

extern TForm14* Form14;
