#include "console/Unit40.h"

#include <QEvent>

#include "console/Unit28.h"

TForm40* Form40 = nullptr;

TForm40::TForm40(TApplication& app) : TForm(app) {
    setupUi(this);
    StringGrid1->SetColCount(4);
    StringGrid1->SetRowCount(2);
    StringGrid1->SetFixedRows(1);
    StringGrid1->SetFixedCols(1);
    StringGrid1->SetDefaultRowHeight(16);
    const int widths[] = {40, 98, 94, 26};
    for (int col = 0; col < 4; ++col)
        StringGrid1->SetColWidths(col, widths[col]);
    OnShow = [this](TObject* s) { FormShow(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

void TForm40::FormShow(TObject*) {
    // An application-modal monitor blocks every window but its own: the variables become one of them.
    if (Form28 == nullptr || !Form28->isVisible() || parentWidget() == Form28) return;
    setParent(Form28, Qt::Tool);
    Form28->installEventFilter(this);
}

bool TForm40::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Form28 && event->type() == QEvent::Hide && !event->spontaneous()) {
        Hide();
        // Standalone again, so that no later window of the program finds it above itself.
        Form28->removeEventFilter(this);
        setParent(nullptr, Qt::Window);
    }
    return TForm::eventFilter(watched, event);
}

void TForm40::FormActivate(TObject*) {
    // It sits against the monitor's right side.
    if (Form28 == nullptr) return;
    const QRect monitor = Form28->frameGeometry();
    move(monitor.x() + monitor.width(), monitor.y());
    // Beside a wide monitor on a small screen it overlaps the monitor's edge rather than leave the screen.
    FitAndPlaceWindow(*this, poDesigned, App().MainForm());
}

void TForm40::Button1Click(TObject*) {
    Close();
}
