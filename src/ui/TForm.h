#pragma once
#include <QWidget>
#include <functional>

#include "ui/TApplication.h"
#include "ui/TObject.h"
#include "ui/WindowPlacement.h"

class QEventLoop;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// A top-level window of the program. A form unit derives from it and from its Ui class, calls setupUi(this)
// and wires its events in the constructor. Forms live from start-up to exit (TApplication owns them) and keep
// their values while hidden.
class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(TApplication& app);
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }

    // Shows the form (OnShow, then OnActivate), sized and placed by FitAndPlaceWindow; a shown form that is
    // not the active one is activated again.
    void Show();
    // Hides the form (OnHide); a modal form that is hidden ends its modal loop with mrCancel.
    void Hide();
    // Asks OnCloseQuery and OnClose, then hides the form; the main form's closing ends the program's run.
    // A modal form's Close asks OnCloseQuery at once (a refusal leaves everything as it was), then sets
    // ModalResult to mrCancel, which closes the form once the running handler returns to the modal loop.
    void Close();
    // Whether the engineer asked to close the form (its close button, the close box, Close() or Hide(),
    // modal or not, and not refused by OnCloseQuery) since it was last shown. Long work asks this between
    // its steps: a modal form stays visible until the running handler returns.
    bool CloseRequested() const { return closeRequested_; }
    // Shows the form modally and returns its modal result once it is closed; the form that was active
    // before gets OnActivate again afterwards. A visible form cannot be shown modally (EInvalidOperation).
    int ShowModal();

    int ModalResult() const { return modalResult_; }
    // A non-zero result while the form is shown modally closes it (OnCloseQuery and OnClose may refuse).
    void SetModalResult(int result);
    bool Modal() const { return modal_; }

    bool Visible() const { return isVisible(); }
    void SetVisible(bool visible) { visible ? Show() : Hide(); }
    bool Active() const;
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    // Paints the form at once (used while a long operation blocks the event loop).
    void Repaint() { repaint(); }

    TApplication& App() const { return app_; }

    int Tag = 0;
    // Where the form opens each time it is shown (WindowPlacement.h); set it in the constructor.
    TPosition Position = poMainFormCenter;

    TNotifyEvent OnCreate;    // once, after the constructor, when TApplication::CreateForm adopts the form
    TNotifyEvent OnShow;      // each time the form is shown
    TNotifyEvent OnHide;      // each time the form is hidden
    TNotifyEvent OnActivate;  // when shown, and when a modal form it opened closes
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;     // Action starts as caHide; caNone keeps the form open
    TNotifyEvent OnDestroy;  // once, before the form is destroyed at exit

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class TApplication;
    bool CloseQuery();
    void CloseModal();
    void HideWindow();  // hides without ending a modal loop; fires OnHide

    TApplication& app_;
    int modalResult_ = mrNone;
    bool modal_ = false;
    bool closeRequested_ = false;
    QEventLoop* modalLoop_ = nullptr;
};
