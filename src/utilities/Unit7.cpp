#include "utilities/Unit7.h"

TForm7* Form7 = nullptr;

TForm7::TForm7(TApplication& app) : TForm(app) {
    setupUi(this);
}
