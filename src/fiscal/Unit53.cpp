#include "fiscal/Unit53.h"

TForm53* Form53 = nullptr;

TForm53::TForm53(TApplication& app) : TForm(app) {
    setupUi(this);
}
