#include "utilities/Unit3.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(TApplication& app) : TForm(app) {
    setupUi(this);
}
