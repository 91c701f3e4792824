#include "fiscal/Unit19.h"

TForm19* Form19 = nullptr;

TForm19::TForm19(TApplication& app) : TForm(app) {
    setupUi(this);
}
