#include "fiscal/Unit22.h"

TForm22* Form22 = nullptr;

TForm22::TForm22(TApplication& app) : TForm(app) {
    setupUi(this);
    OnShow = [this](TObject* s) { FormShow(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
}

// Closing the dialog by its close box is no consent to program anything: only "Продолжить" clears the flag.
void TForm22::FormShow(TObject*) {
    CancelFlag = true;
}

void TForm22::Button1Click(TObject*) {
    CancelFlag = false;
    SetModalResult(mrOk);
}

void TForm22::Button2Click(TObject*) {
    CancelFlag = true;
    SetModalResult(mrCancel);
}
