#pragma once
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "ui/TColor.h"
#include "ui/TObject.h"

class QWidget;
class TForm;

// Kinds and buttons of message boxes (used by Dialogs.h and by the hooks that tests replace).
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
    mbHelp = 1u << 10,
};
using TMsgDlgButtons = unsigned;  // mbYes | mbNo ...
inline constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
inline constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;
inline constexpr TMsgDlgButtons mbAbortRetryIgnore = mbAbort | mbRetry | mbIgnore;

// One message box as the program asks for it.
struct TMessageBoxRequest {
    QString Title;
    QString Text;
    TMsgDlgButtons Buttons = mbOK;
    TMsgDlgType Type = mtCustom;
};

enum class TFileDialogKind { Open, Save };

// One file dialog as the program asks for it; Filter is in the "Text (*.txt)|*.txt|All (*.*)|*.*" form.
struct TFileDialogRequest {
    TFileDialogKind Kind = TFileDialogKind::Open;
    QString Title;
    QString Filter;
    int FilterIndex = 1;  // 1-based
    QString DefaultExt;
    QString FileName;
    QString InitialDir;
};

// What an application hint handler may change before a hint is shown.
struct THintInfo {
    QWidget* HintControl = nullptr;
    QPoint CursorPos;  // global
    TColor HintColor = clInfoBk;
    int ReshowTimeout = 0;    // ms; a positive value keeps the hint up at least that long
    int HideTimeout = 10000;  // ms
};
using TShowHintEvent = std::function<void(QString& HintStr, bool& CanShow, THintInfo& HintInfo)>;

// The user-facing waits of the program. Tests replace them with fakes; an empty member means the real one.
struct TApplicationHooks {
    // Shows a box and returns the answer (mrOk, mrYes, ... which equal IDOK, IDYES, ...).
    std::function<int(const TMessageBoxRequest&)> MessageBox;
    // Runs a file dialog; the chosen path, or nothing when cancelled.
    std::function<std::optional<QString>(const TFileDialogRequest&)> FileDialog;
    // Shows the form modally and returns once it is closed, with its modal result. The form is already marked
    // modal; the real one shows it (TForm::Show fires OnShow and OnActivate), waits in an event loop until it
    // closes and returns ModalResult(). The opener's reactivation is done by TApplication afterwards.
    std::function<int(TForm&)> ShowModal;
};

// The application object: owns the forms, runs the message loop, shows exceptions and holds the hooks.
class TApplication : public QObject {
    Q_OBJECT

public:
    TApplication();  // becomes the global Application
    ~TApplication() override;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize() {}

    // Creates a form and keeps it until exit; the first form created becomes the main form. The reference
    // (the form's global pointer) is set before OnCreate fires and cleared when the form is destroyed.
    template <class T>
    void CreateForm(T*& reference) {
        static_assert(std::is_base_of_v<TForm, T>, "CreateForm makes forms");
        auto form = std::make_unique<T>(*this);
        reference = form.get();
        T** slot = &reference;
        AdoptForm(std::unique_ptr<TForm>(std::move(form)), [slot] { *slot = nullptr; });
    }
    TForm* MainForm() const { return mainForm_; }
    int FormCount() const { return static_cast<int>(forms_.size()); }
    TForm* Forms(int index) const;
    // Destroys every form, last created first, firing OnDestroy; used at exit and by tests.
    void DestroyForms();

    // Shows the main form and runs the message loop until the main form closes or Terminate is called.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Handles pending events (user input, repaints) and returns.
    void ProcessMessages();
    // When the handler running now has kept the event loop from running long enough for the window not to
    // answer (a command waiting for the registrar), handles the events that queued up meanwhile but drops the
    // clicks and key presses among them: they were aimed at a window that did not respond, and replaying them
    // would repeat a command. Called when a handler run by the event loop returns and before a message box,
    // file dialog or modal form opens. Input reaches long work normally at its ProcessMessages calls.
    void DropInputQueuedWhileUnresponsive();

    // The message box of an exception that escaped a handler: the application title and the message.
    void ShowException(const std::exception& e);
    // The same for anything not derived from std::exception: an empty message.
    void ShowUnknownException();

    QString Title() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }

    // Win32-style box: flags MB_OK ... | MB_ICON...; returns IDOK ... (Dialogs.h has the constants).
    int MessageBox(const QString& text, const QString& caption, unsigned flags = 0);

    // The form that was activated last and is still shown, or null.
    TForm* ActiveForm() const;

    // Hints: switched on by default; OnShowHint may change a hint before it is shown.
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool on) { showHint_ = on; }
    TShowHintEvent OnShowHint;

    // Hooks: an empty member keeps the real behaviour. ResetHooks restores all real ones.
    void SetHooks(TApplicationHooks hooks) { hooks_ = std::move(hooks); }
    void ResetHooks() { hooks_ = {}; }
    const TApplicationHooks& Hooks() const { return hooks_; }

    // The entry points the dialogs and forms use; each goes through its hook.
    int ShowMessageBox(const TMessageBoxRequest& request);
    std::optional<QString> RunFileDialog(const TFileDialogRequest& request);
    int ShowModal(TForm& form);
    // What a modal loop does once the modal form has a result: OnCloseQuery, OnClose, then hide. Returns
    // whether the form closed (a refusal clears the result). For modal hooks that run no event loop.
    bool EndModal(TForm& form);

    // Called by TForm: it was shown, or hidden. Fires OnActivate when a form becomes the active one.
    void FormShown(TForm& form);
    void FormHidden(TForm& form);
    void ActivateForm(TForm& form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct OwnedForm {
        std::unique_ptr<TForm> Form;
        std::function<void()> ClearReference;
    };
    void AdoptForm(std::unique_ptr<TForm> form, std::function<void()> clearReference);
    int RunModalLoop(TForm& form);

    std::vector<OwnedForm> forms_;
    std::vector<TForm*> activation_;  // shown forms, most recently activated last
    TForm* mainForm_ = nullptr;
    TApplicationHooks hooks_;
    QString title_;
    bool terminated_ = false;
    bool showHint_ = true;
    bool droppingInput_ = false;
    class QEventLoop* mainLoop_ = nullptr;
};

extern TApplication* Application;
