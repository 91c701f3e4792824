/*
 * Defines the global TForm30 pointer, initially null, and builds the form's widgets from its
 * generated layout.
 */
#include "utilities/Unit30.h"

TForm30* Form30 = nullptr;

TForm30::TForm30(TApplication& app) : TForm(app) {
    setupUi(this);
}
