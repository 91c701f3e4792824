#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>

#include "support/GuiTest.h"
#include "ui/TApplication.h"

namespace {

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform reports each window feature it lacks (raise, size hints); that is not news in a test.
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    defaultHandler(type, context, message);
}

}  // namespace

// The window tests' entry: the Qt application (offscreen unless told otherwise), the program's application
// object with hooks that fail a test for any box shown outside the fixture, and numbers with ".".
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    defaultHandler = qInstallMessageHandler(QuietOffscreen);
    testing::InitGoogleMock(&argc, argv);
    QApplication qt(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    int result = 0;
    {
        TApplication app;
        app.SetHooks(testsupport::OutsideFixtureHooks());
        result = RUN_ALL_TESTS();
        app.SetHooks(testsupport::QuietHooks());
    }
    return result;
}
