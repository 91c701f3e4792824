/*
 * Defines the global TForm4 pointer, initially null, and builds the form's widgets from its
 * generated layout.
 */
#include "utilities/Unit4.h"

TForm4* Form4 = nullptr;

TForm4::TForm4(TApplication& app) : TForm(app) {
    setupUi(this);
}
