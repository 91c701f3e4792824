#include "fiscal/Unit15.h"

TForm15* Form15 = nullptr;

TForm15::TForm15(TApplication& app) : TForm(app) {
    setupUi(this);
}
