#include "sales/Unit35.h"

TForm35* Form35 = nullptr;

TForm35::TForm35(TApplication& app) : TForm(app) {
    setupUi(this);
}
