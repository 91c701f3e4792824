#include "utilities/Unit38.h"

TForm38* Form38 = nullptr;

TForm38::TForm38(TApplication& app) : TForm(app) {
    setupUi(this);
}
