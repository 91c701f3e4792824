#include "sales/Unit21.h"

TForm21* Form21 = nullptr;

TForm21::TForm21(TApplication& app) : TForm(app) {
    setupUi(this);
}
