#include "sales/Unit10.h"

TForm10* Form10 = nullptr;

TForm10::TForm10(TApplication& app) : TForm(app) {
    setupUi(this);
}
