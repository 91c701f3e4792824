#include "utilities/Unit45.h"

TForm45* Form45 = nullptr;

TForm45::TForm45(TApplication& app) : TForm(app) {
    setupUi(this);
}
