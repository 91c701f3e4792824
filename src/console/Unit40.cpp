#include "console/Unit40.h"

TForm40* Form40 = nullptr;

TForm40::TForm40(TApplication& app) : TForm(app) {
    setupUi(this);
}
