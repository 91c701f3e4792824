#include "network/Unit57.h"

TForm57* Form57 = nullptr;

TForm57::TForm57(TApplication& app) : TForm(app) {
    setupUi(this);
}
