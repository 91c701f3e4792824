#include "fiscal/Unit32.h"

TForm32* Form32 = nullptr;

TForm32::TForm32(TApplication& app) : TForm(app) {
    setupUi(this);
}
