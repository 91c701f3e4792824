/*
 * Defines the global TForm52 pointer, initially null, and builds the form's widgets from its
 * generated layout.
 */
#include "utilities/Unit52.h"

TForm52* Form52 = nullptr;

TForm52::TForm52(TApplication& app) : TForm(app) {
    setupUi(this);
}
