#include "fiscal/Unit50.h"

TForm50* Form50 = nullptr;

TForm50::TForm50(TApplication& app) : TForm(app) {
    setupUi(this);
}
