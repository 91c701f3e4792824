#include "sales/Unit8.h"

TForm8* Form8 = nullptr;

TForm8::TForm8(TApplication& app) : TForm(app) {
    setupUi(this);
}
