#include "utilities/Unit12.h"

TForm12* Form12 = nullptr;

TForm12::TForm12(TApplication& app) : TForm(app) {
    setupUi(this);
}
