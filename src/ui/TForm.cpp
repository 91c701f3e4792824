#include "ui/TForm.h"

#include <QCloseEvent>
#include <QEventLoop>

#include "ui/AccessibleNames.h"

TForm::TForm(TApplication& app) : QWidget(nullptr, Qt::Window), app_(app) {}

TForm::~TForm() {
    app_.FormHidden(*this);
}

void TForm::Show() {
    if (isVisible()) {
        if (!Active()) app_.ActivateForm(*this);
        return;
    }
    closeRequested_ = false;
    ui::Fire(OnShow, this);
    NameInputsByTheirLabels(*this);
    FitAndPlaceWindow(*this, Position, app_.MainForm());
    QWidget::show();
    // Some platforms report the window frame as soon as it is shown: place it again, now with the real frame.
    FitAndPlaceWindow(*this, Position, app_.MainForm());
    app_.FormShown(*this);
}

void TForm::Hide() {
    if (modal_ && modalResult_ == mrNone) modalResult_ = mrCancel;
    HideWindow();
    if (modalLoop_ != nullptr) modalLoop_->exit();
}

void TForm::HideWindow() {
    if (!isVisible()) return;
    closeRequested_ = true;
    QWidget::hide();
    app_.FormHidden(*this);
    ui::FireIsolated(OnHide, this);
}

void TForm::Close() {
    if (modal_) {
        // Asked now, not only when the modal loop gets control back: a form that refuses to close while busy
        // must not close by itself once the work ends.
        if (!CloseQuery()) return;
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    ui::Fire(OnClose, this, action);
    if (action == caNone) return;
    if (app_.MainForm() == this) {
        HideWindow();
        app_.Terminate();
    } else if (action == caMinimize) {
        showMinimized();
    } else {
        HideWindow();
    }
}

int TForm::ShowModal() {
    return app_.ShowModal(*this);
}

void TForm::SetModalResult(int result) {
    modalResult_ = result;
    if (modal_ && result != mrNone) closeRequested_ = true;
    if (modal_ && result != mrNone && modalLoop_ != nullptr) modalLoop_->exit();
}

bool TForm::Active() const {
    return app_.ActiveForm() == this;
}

bool TForm::CloseQuery() {
    bool canClose = true;
    ui::Fire(OnCloseQuery, this, canClose);
    return canClose;
}

void TForm::CloseModal() {
    if (!CloseQuery()) {
        modalResult_ = mrNone;
        return;
    }
    TCloseAction action = caHide;
    ui::Fire(OnClose, this, action);
    if (action == caNone) {
        modalResult_ = mrNone;
        return;
    }
    HideWindow();
}

void TForm::closeEvent(QCloseEvent* event) {
    // The title bar's close button: the form decides through Close(), which hides rather than closes.
    event->ignore();
    ui::Dispatch([this] { Close(); }, true);
}
