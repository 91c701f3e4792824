#include "console/Unit40.h"

#include "console/Unit28.h"

TForm40* Form40 = nullptr;

TForm40::TForm40(TApplication& app) : TForm(app) {
    setupUi(this);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    StringGrid1->SetColCount(4);
    StringGrid1->SetRowCount(2);
    StringGrid1->SetFixedRows(1);
    StringGrid1->SetFixedCols(1);
    StringGrid1->SetDefaultRowHeight(16);
    const int widths[] = {40, 98, 94, 26};
    for (int col = 0; col < 4; ++col)
        StringGrid1->SetColWidths(col, widths[col]);
    OnActivate = [this](TObject* s) { FormActivate(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

void TForm40::FormActivate(TObject*) {
    // It sits against the monitor's right side.
    if (Form28 == nullptr) return;
    const QRect monitor = Form28->frameGeometry();
    move(monitor.x() + monitor.width(), monitor.y());
}

void TForm40::Button1Click(TObject*) {
    Close();
}
