/*
 * Creates the form of shared values; its fields keep their in-class defaults.
 */
#include "state/Unit2.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(TApplication& app) : TForm(app) {
    setupUi(this);
}
