#include "fiscal/Unit51.h"

TForm51* Form51 = nullptr;

TForm51::TForm51(TApplication& app) : TForm(app) {
    setupUi(this);
}
