/*
 * A window set up entirely by its form description; the constructor only builds its widgets.
 */
#include "utilities/Unit18.h"

TForm18* Form18 = nullptr;

TForm18::TForm18(TApplication& app) : TForm(app) {
    setupUi(this);
}
