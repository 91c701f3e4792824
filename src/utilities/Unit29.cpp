/*
 * Defines the global TForm29 pointer, initially null, and builds the form's widgets from its
 * generated layout.
 */
#include "utilities/Unit29.h"

TForm29* Form29 = nullptr;

TForm29::TForm29(TApplication& app) : TForm(app) {
    setupUi(this);
}
