/*
 * Fills the about box's captions with the program version, build date and the registrar models it
 * serves, and closes the box from its button.
 */
#include "utilities/Unit3.h"

#include "app/BuildInfo.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(TApplication& app) : TForm(app) {
    setupUi(this);
    // A tool window with only a title and a close button.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Label1->SetCaption(QStringLiteral("ПО Kastor (вер. ") + ProgramVersionText() + QStringLiteral(" от ") +
                       BuildDateText() + QStringLiteral(")"));
    Label3->SetCaption(
        QStringLiteral("ПО инициализации регистраторов Velmar VR-4Q72T, VR-K8R1, \r\n KSM-20, VR-9M6, "
                       "VR-44K, Velmar VR6W20T (в режиме Ворсел)"));
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

void TForm3::Button1Click(TObject*) {
    Close();
}
