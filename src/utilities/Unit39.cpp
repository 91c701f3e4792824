#include "utilities/Unit39.h"

TForm39* Form39 = nullptr;

TForm39::TForm39(TApplication& app) : TForm(app) {
    setupUi(this);
}
