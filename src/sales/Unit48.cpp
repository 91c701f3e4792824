#include "sales/Unit48.h"

TForm48* Form48 = nullptr;

TForm48::TForm48(TApplication& app) : TForm(app) {
    setupUi(this);
}
