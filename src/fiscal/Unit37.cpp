#include "fiscal/Unit37.h"

TForm37* Form37 = nullptr;

TForm37::TForm37(TApplication& app) : TForm(app) {
    setupUi(this);
}
