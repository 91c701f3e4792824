#include "utilities/Unit34.h"

TForm34* Form34 = nullptr;

TForm34::TForm34(TApplication& app) : TForm(app) {
    setupUi(this);
}
