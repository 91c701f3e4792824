#include "sales/Unit23.h"

TForm23* Form23 = nullptr;

TForm23::TForm23(TApplication& app) : TForm(app) {
    setupUi(this);
}
