#include "utilities/Unit13.h"

TForm13* Form13 = nullptr;

TForm13::TForm13(TApplication& app) : TForm(app) {
    setupUi(this);
}
