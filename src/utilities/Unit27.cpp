#include "utilities/Unit27.h"

TForm27* Form27 = nullptr;

TForm27::TForm27(TApplication& app) : TForm(app) {
    setupUi(this);
}
