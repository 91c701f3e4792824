#include "console/Unit28.h"

TForm28* Form28 = nullptr;

TForm28::TForm28(TApplication& app) : TForm(app) {
    setupUi(this);
}
