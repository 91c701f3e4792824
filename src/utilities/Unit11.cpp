#include "utilities/Unit11.h"

TForm11* Form11 = nullptr;

TForm11::TForm11(TApplication& app) : TForm(app) {
    setupUi(this);
}
