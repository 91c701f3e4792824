#include "console/Unit14.h"

TForm14* Form14 = nullptr;

TForm14::TForm14(TApplication& app) : TForm(app) {
    setupUi(this);
    StatusBar1->SetSimplePanel(false);
    StatusBar1->AddPanel();
}
