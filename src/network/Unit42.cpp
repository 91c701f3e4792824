#include "network/Unit42.h"

TForm42* Form42 = nullptr;

TForm42::TForm42(TApplication& app) : TForm(app) {
    setupUi(this);
}
