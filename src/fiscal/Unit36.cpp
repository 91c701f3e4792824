#include "fiscal/Unit36.h"

TForm36* Form36 = nullptr;

namespace {

QString Ending(int32_t result, bool plural) {
    switch (result) {
        case 1:
            return QStringLiteral("успешно.");
        case 0:
            return QStringLiteral("ошибка.");
        case -1:
            return plural ? QStringLiteral("не программировались.") : QStringLiteral("не программировался.");
        default:
            return {};
    }
}

}  // namespace

TForm36::TForm36(TApplication& app) : TForm(app) {
    setupUi(this);
    // "Продолжить" is the only way out: no close box.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    OnActivate = [this](TObject* s) { FormActivate(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
}

// Built afresh from the fields each time, so a line never carries two endings.
void TForm36::FormActivate(TObject*) {
    Label1->SetCaption(QStringLiteral("Фискальный номер - ") + Ending(FiscalNumberResult, false));
    Label2->SetCaption(QStringLiteral("Регистрационный номер - ") + Ending(RegNumberResult, false));
    Label3->SetCaption(QStringLiteral("Ставки налогов - ") + Ending(TaxRatesResult, true));
}

void TForm36::Button2Click(TObject*) {
    SetModalResult(mrOk);
}
