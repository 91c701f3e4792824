#include "utilities/Unit6.h"

TForm6* Form6 = nullptr;

TForm6::TForm6(TApplication& app) : TForm(app) {
    setupUi(this);
}
