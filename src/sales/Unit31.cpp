#include "sales/Unit31.h"

TForm31* Form31 = nullptr;

TForm31::TForm31(TApplication& app) : TForm(app) {
    setupUi(this);
}
