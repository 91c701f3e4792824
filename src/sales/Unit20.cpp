#include "sales/Unit20.h"

TForm20* Form20 = nullptr;

TForm20::TForm20(TApplication& app) : TForm(app) {
    setupUi(this);
}
