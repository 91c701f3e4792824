#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryFile>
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

// The offscreen platform's screen is 800 x 800 unless told otherwise; the window tests run on a 1366 x 768
// screen, the smallest laptop screen the program is made for.
void UseLaptopScreen(QTemporaryFile& config) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen") return;
    if (!config.open()) return;
    config.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
                    "logicalDpi": 96, "logicalBpi": 96, "dpr": 1}]})");
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
}

}  // namespace

// The window tests' entry: the Qt application (offscreen unless told otherwise), the program's application
// object with hooks that fail a test for any box shown outside the fixture, and numbers with ".".
int main(int argc, char** argv) {
    QTemporaryFile screenConfig(QDir::tempPath() + QStringLiteral("/kastor-screen-XXXXXX.json"));
    UseLaptopScreen(screenConfig);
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
