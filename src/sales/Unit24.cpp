#include "sales/Unit24.h"

TForm24* Form24 = nullptr;

TForm24::TForm24(TApplication& app) : TForm(app) {
    setupUi(this);
}
