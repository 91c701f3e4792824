/*
 * Runs the connected setup first, then sets the main window's device facts.
 */
#include "gui/fiscal/FiscalFixture.h"

#include "app/Unit1.h"

void FiscalTest::SetUp() {
    ConnectedTest::SetUp();
    Form1->DeviceModelName = TenTypeModel;
    Form1->TaxGroupCount = 3;
}
