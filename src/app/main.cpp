#include <QApplication>
#include <QTranslator>
#include <clocale>
#include <exception>

#include "app/CreateForms.h"
#include "app/QtTranslations.h"
#include "ui/TApplication.h"

int main(int argc, char* argv[]) {
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kastor"));
    // Numbers use "." whatever the user's locale; Qt has set the locale from the environment by now.
    std::setlocale(LC_NUMERIC, "C");
    QTranslator qtTexts;
    InstallQtTranslations(qtTexts);

    TApplication app;
    try {
        app.Initialize();
        CreateAllForms(app);
        app.Run();
    } catch (const std::exception& e) {
        app.ShowException(e);
    } catch (...) {
        app.ShowUnknownException();
    }
    app.DestroyForms();
    return 0;
}
