#include "fiscal/Unit22.h"

TForm22* Form22 = nullptr;

TForm22::TForm22(TApplication& app) : TForm(app) {
    setupUi(this);
}
