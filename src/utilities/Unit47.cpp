/*
 * Defines the global TForm47 pointer, initially null, and builds the form's widgets from its
 * generated layout.
 */
#include "utilities/Unit47.h"

TForm47* Form47 = nullptr;

TForm47::TForm47(TApplication& app) : TForm(app) {
    setupUi(this);
}
