#include "sales/Unit9.h"

TForm9* Form9 = nullptr;

TForm9::TForm9(TApplication& app) : TForm(app) {
    setupUi(this);
}
