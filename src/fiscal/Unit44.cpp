#include "fiscal/Unit44.h"

TForm44* Form44 = nullptr;

TForm44::TForm44(TApplication& app) : TForm(app) {
    setupUi(this);
}
