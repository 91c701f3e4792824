/*
 * Defines the global TForm43 pointer, initially null, and builds the form's widgets from its
 * generated layout.
 */
#include "utilities/Unit43.h"

TForm43* Form43 = nullptr;

TForm43::TForm43(TApplication& app) : TForm(app) {
    setupUi(this);
}
