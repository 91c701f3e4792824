#include "network/Unit54.h"

TForm54* Form54 = nullptr;

TForm54::TForm54(TApplication& app) : TForm(app) {
    setupUi(this);
}
