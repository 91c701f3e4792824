#include "network/Unit56.h"

TForm56* Form56 = nullptr;

TForm56::TForm56(TApplication& app) : TForm(app) {
    setupUi(this);
}
