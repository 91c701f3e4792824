#include "fiscal/Unit26.h"

TForm26* Form26 = nullptr;

TForm26::TForm26(TApplication& app) : TForm(app) {
    setupUi(this);
}
