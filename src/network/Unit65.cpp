#include "network/Unit65.h"

TForm65* Form65 = nullptr;

TForm65::TForm65(TApplication& app) : TForm(app) {
    setupUi(this);
}
