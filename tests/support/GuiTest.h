#pragma once
#include <gtest/gtest.h>

#include "support/FakeClock.h"
#include "support/FakeFileDialogs.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeModals.h"
#include "support/QtPrinters.h"
#include "ui/TApplication.h"

class QWidget;

// Fixture of the window tests: message boxes, file dialogs, modal shows and the clock are fakes for the
// duration of each test. After the test, scripted answers that were never used fail it, every shown form is
// hidden and the fakes are removed again (a box outside a fixture fails the test that shows it).
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    FakeMessageBoxes boxes;
    FakeFileDialogs files;
    FakeModals modals;
    FakeClock clock;
};

namespace testsupport {
// Hooks that fail the running test for any box, dialog or modal show; installed outside the fixture.
TApplicationHooks OutsideFixtureHooks();
// Hooks that answer everything quietly; installed once the tests have run.
TApplicationHooks QuietHooks();
// Queues a left-button press and release at the middle of the widget, as the window system delivers a click
// that the user made while the program was busy. Safe from any thread (a fake's own, while the GUI thread
// waits in an exchange); the widget must outlive the events.
void PostClick(QWidget* widget);
}  // namespace testsupport
