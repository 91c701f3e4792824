#pragma once
#include "ui/TForm.h"
#include "ui_Unit8.h"

// Prints free text as a non-fiscal receipt.
class TForm8 final : public TForm, public Ui::TForm8 {
public:
    explicit TForm8(TApplication& app);

private:
    void Memo1KeyPress(TObject* Sender, QChar& Key);
    void Button1Click(TObject* Sender);  // "Закрыть"
    void Button2Click(TObject* Sender);  // "Печать чека:"
};

extern TForm8* Form8;
