/*
 * A window set up entirely by its form description; the constructor only builds its widgets.
 */
#include "utilities/Unit16.h"

TForm16* Form16 = nullptr;

TForm16::TForm16(TApplication& app) : TForm(app) {
    setupUi(this);
}
