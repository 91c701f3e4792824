#include "network/Unit49.h"

TForm49* Form49 = nullptr;

TForm49::TForm49(TApplication& app) : TForm(app) {
    setupUi(this);
}
