#include "sales/Unit41.h"

TForm41* Form41 = nullptr;

TForm41::TForm41(TApplication& app) : TForm(app) {
    setupUi(this);
}
