/*
 * A window set up entirely by its form description; the constructor only builds its widgets.
 */
#include "utilities/Unit17.h"

TForm17* Form17 = nullptr;

TForm17::TForm17(TApplication& app) : TForm(app) {
    setupUi(this);
}
