#pragma once
#include "ui/TForm.h"
#include "ui_Unit9.h"

// Service cash in and out, and the cash in the drawer afterwards.
class TForm9 final : public TForm, public Ui::TForm9 {
public:
    explicit TForm9(TApplication& app);

private:
    void Button1Click(TObject* Sender);  // "Закрыть"
    void Button2Click(TObject* Sender);  // "Служебное изъятие"
    void Button3Click(TObject* Sender);  // "Служебный внос"

    // One operation: the amount as typed (negated for cash out), its failure title and success text.
    void ServiceCash(bool cashOut, const QString& title, const QString& successText);
};

extern TForm9* Form9;
