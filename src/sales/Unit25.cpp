#include "sales/Unit25.h"

TForm25* Form25 = nullptr;

TForm25::TForm25(TApplication& app) : TForm(app) {
    setupUi(this);
}
