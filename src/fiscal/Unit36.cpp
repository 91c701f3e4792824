#include "fiscal/Unit36.h"

TForm36* Form36 = nullptr;

TForm36::TForm36(TApplication& app) : TForm(app) {
    setupUi(this);
}
