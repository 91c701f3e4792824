#include "network/Unit55.h"

TForm55* Form55 = nullptr;

TForm55::TForm55(TApplication& app) : TForm(app) {
    setupUi(this);
}
