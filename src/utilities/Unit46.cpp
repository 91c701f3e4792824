/*
 * Defines the global TForm46 pointer, initially null, and builds the form's widgets from its
 * generated layout.
 */
#include "utilities/Unit46.h"

TForm46* Form46 = nullptr;

TForm46::TForm46(TApplication& app) : TForm(app) {
    setupUi(this);
}
