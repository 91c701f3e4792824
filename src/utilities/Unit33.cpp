/*
 * Defines the global TForm33 pointer, initially null, and builds the form's widgets from its
 * generated layout.
 */
#include "utilities/Unit33.h"

TForm33* Form33 = nullptr;

TForm33::TForm33(TApplication& app) : TForm(app) {
    setupUi(this);
}
