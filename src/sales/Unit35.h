#pragma once
#include "ui/TForm.h"
#include "ui_Unit35.h"

// Tells whether the registrar has a document open and annuls or closes it.
class TForm35 final : public TForm, public Ui::TForm35 {
public:
    explicit TForm35(TApplication& app);

private:
    void FormActivate(TObject* Sender);
    void Button1Click(TObject* Sender);  // "Выход"
    void Button2Click(TObject* Sender);  // "Закрыть чек"
    void Button3Click(TObject* Sender);  // "Аннулировать чек"
    void Button4Click(TObject* Sender);  // status refresh and status-byte view

    // Both actions succeed the same way: nothing is left open.
    void DocumentEnded();

    bool readingState_ = false;
};

extern TForm35* Form35;
