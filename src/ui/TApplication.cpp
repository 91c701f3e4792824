/*
 * Holds the application object. It owns the forms, runs the main loop and one nested loop per
 * modal form, and turns the program's message boxes and file dialogs into Qt dialogs or the test
 * hooks. Handlers run through ui::Dispatch, which counts nesting in handlerDepth and shows
 * escaping exceptions as error boxes. EventLoopScope resets that depth around each loop the code
 * starts and stamps lastLoopRun. When a handler run by the event loop returns after blocking the
 * loop long enough, queued events are processed while the application-wide event filter swallows
 * the user input among them. The same filter lets OnShowHint change or cancel tooltips.
 */
#include "ui/TApplication.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QHelpEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QToolTip>
#include <algorithm>
#include <chrono>

#include "ui/AccessibleNames.h"
#include "ui/Dialogs.h"
#include "ui/TForm.h"

// Set by the TApplication constructor and cleared by its destructor; Dispatch checks it for null
// before showing an exception.
TApplication* Application = nullptr;

namespace {

// How many handlers are running below the nearest event loop.
int handlerDepth = 0;

using SteadyClock = std::chrono::steady_clock;

// A handler that kept the event loop from running at least this long left the window unresponsive: input that
// queued up meanwhile was aimed at a window that did not answer, and is dropped rather than replayed.
constexpr std::chrono::milliseconds UnresponsiveAfter{100};

// When the handler that the event loop runs now started (none while only code runs, as in a test's Click()),
// and when an event loop last ran: a handler that pumps events between its steps receives the input of each
// wait at its pumps.
std::optional<SteadyClock::time_point> loopHandlerStart;
// Stamped when an EventLoopScope opens and when it closes, so time a handler spends inside a loop
// it started does not count as unresponsive.
SteadyClock::time_point lastLoopRun;

// The events swallowed while input is being dropped; paints, timers, resizes and all other types
// are still delivered.
bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return true;
        default:
            return false;
    }
}

// Keeps handlerDepth balanced when a body throws through a nested Dispatch that does not catch.
class DepthGuard {
public:
    DepthGuard() { ++handlerDepth; }
    ~DepthGuard() { --handlerDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

struct ButtonMap {
    TMsgDlgBtn Button;
    QMessageBox::StandardButton Standard;
    int Result;
};
// mbAll has no standard button and is added separately; mbHelp answers mrNone.
constexpr ButtonMap kButtons[] = {
    {mbYes, QMessageBox::Yes, mrYes},
    {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},
    {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort},
    {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},
    {mbNoToAll, QMessageBox::NoToAll, mrNoToAll},
    {mbYesToAll, QMessageBox::YesToAll, mrYesToAll},
    {mbHelp, QMessageBox::Help, mrNone},
};

QMessageBox::Icon IconOf(TMsgDlgType type) {
    switch (type) {
        case mtWarning:
            return QMessageBox::Warning;
        case mtError:
            return QMessageBox::Critical;
        case mtInformation:
            return QMessageBox::Information;
        case mtConfirmation:
            return QMessageBox::Question;
        case mtCustom:
            break;
    }
    return QMessageBox::NoIcon;
}

// Plain text, so message text is never read as markup. The custom All button is checked first
// because standardButton() does not know it; a pressed button that maps to no entry answers
// mrCancel.
int RealMessageBox(const TMessageBoxRequest& request, QWidget* parent) {
    QMessageBox box(IconOf(request.Type), request.Title, request.Text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* allButton = nullptr;
    for (const ButtonMap& map : kButtons)
        if (request.Buttons & map.Button) box.addButton(map.Standard);
    if (request.Buttons & mbAll) allButton = box.addButton(QObject::tr("All"), QMessageBox::AcceptRole);
    // A request with no buttons still gets OK, so the box can be closed.
    if (box.buttons().isEmpty()) box.addButton(QMessageBox::Ok);
    box.exec();
    if (allButton != nullptr && box.clickedButton() == allButton) return mrAll;
    const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    for (const ButtonMap& map : kButtons)
        if (map.Standard == pressed) return map.Result;
    return mrCancel;
}

std::optional<QString> RealFileDialog(const TFileDialogRequest& request, QWidget* parent) {
    QFileDialog dialog(parent, request.Title, request.InitialDir);
    const bool save = request.Kind == TFileDialogKind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Open accepts only an existing file; Save accepts any name and does not ask before
    // overwriting.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = ui::QtNameFilters(request.Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex is 1-based, so 2 selects the second filter; an out-of-range index leaves
        // Qt's own choice.
        const int index = request.FilterIndex - 1;
        if (index >= 0 && index < filters.size()) dialog.selectNameFilter(filters.at(index));
    }
    dialog.setDefaultSuffix(request.DefaultExt);
    const bool wildcard = request.FileName.contains(QLatin1Char('*')) || request.FileName.contains(QLatin1Char('?'));
    // A wildcard name such as *.txt is not preselected as a file.
    if (!request.FileName.isEmpty() && !wildcard) dialog.selectFile(request.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

}  // namespace

// Inside a running handler, a non-isolated call runs bare, so its exceptions reach the enclosing
// handler's catch. An isolated call, or any call made while no handler runs, catches and shows
// them itself.
void ui::Dispatch(const std::function<void()>& body, bool isolated) {
    if (handlerDepth > 0 && !isolated) {
        DepthGuard guard;
        body();
        return;
    }
    // Only what the event loop runs (user input, activation) drops the input its wait left queued; code that
    // calls a handler directly (Click() of a test or of another handler) keeps its plain behaviour.
    const bool fromEventLoop = isolated && handlerDepth == 0;
    // Saved and restored so that a handler run by a nested loop, such as a modal form's, does not
    // lose the start time of the handler that opened that loop.
    const std::optional<SteadyClock::time_point> savedStart = loopHandlerStart;
    if (fromEventLoop) loopHandlerStart = SteadyClock::now();
    {
        DepthGuard guard;
        try {
            body();
        } catch (const std::exception& e) {
            if (Application != nullptr)
                Application->ShowException(e);
            else
                qWarning("exception in a handler without an application: %s", e.what());
        } catch (...) {
            if (Application != nullptr) Application->ShowUnknownException();
        }
    }
    // Runs after the body even when it threw, with the depth already back down.
    if (fromEventLoop && Application != nullptr) Application->DropInputQueuedWhileUnresponsive();
    loopHandlerStart = savedStart;
}

// Handlers run by the nested loop count as run by the event loop again, whatever the depth was
// outside.
ui::EventLoopScope::EventLoopScope() : savedDepth_(handlerDepth) {
    handlerDepth = 0;
    lastLoopRun = SteadyClock::now();
}
ui::EventLoopScope::~EventLoopScope() {
    handlerDepth = savedDepth_;
    lastLoopRun = SteadyClock::now();
}

// Closing the last window does not quit Qt; Run's loop and Terminate decide when the program ends.
// The filter sees the events of every object, which input dropping and hints rely on; without a
// QApplication no filter is installed.
TApplication::TApplication() : title_(QCoreApplication::applicationName()) {
    Application = this;
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        app->setQuitOnLastWindowClosed(false);
        app->installEventFilter(this);
    }
}

TApplication::~TApplication() {
    DestroyForms();
    if (Application == this) Application = nullptr;
}

TForm* TApplication::Forms(int index) const {
    if (index < 0 || index >= FormCount()) return nullptr;
    return forms_[static_cast<size_t>(index)].Form.get();
}

// The form is stored before OnCreate, so Forms and FormCount include it there, and the first form
// adopted becomes the main form.
void TApplication::AdoptForm(std::unique_ptr<TForm> form, std::function<void()> clearReference) {
    TForm* raw = form.get();
    forms_.push_back({std::move(form), std::move(clearReference)});
    if (mainForm_ == nullptr) mainForm_ = raw;
    ui::FireIsolated(raw->OnCreate, raw);
    NameInputsByTheirLabels(*raw);
}

// Each form leaves forms_ before its OnDestroy runs, mainForm_ is cleared before the form is
// deleted, and the form's global reference is cleared only after deletion.
void TApplication::DestroyForms() {
    while (!forms_.empty()) {
        OwnedForm owned = std::move(forms_.back());
        forms_.pop_back();
        ui::FireIsolated(owned.Form->OnDestroy, owned.Form.get());
        FormHidden(*owned.Form);
        if (mainForm_ == owned.Form.get()) mainForm_ = nullptr;
        owned.Form.reset();
        if (owned.ClearReference) owned.ClearReference();
    }
    activation_.clear();
    mainForm_ = nullptr;
}

// The scope makes handlers fired by Show count as run by the loop; if they terminate or hide the
// main form, no loop starts.
void TApplication::Run() {
    terminated_ = false;
    if (mainForm_ == nullptr) return;
    ui::EventLoopScope scope;
    mainForm_->Show();
    if (terminated_ || !mainForm_->isVisible()) return;
    QEventLoop loop;
    mainLoop_ = &loop;
    loop.exec();
    mainLoop_ = nullptr;
}

// Modal loops exit too, and RunModalLoop then gives their forms mrCancel.
void TApplication::Terminate() {
    terminated_ = true;
    if (mainLoop_ != nullptr) mainLoop_->exit();
    for (const OwnedForm& owned : forms_)
        if (owned.Form->modalLoop_ != nullptr) owned.Form->modalLoop_->exit();
}

// With no start recorded, no handler run by the loop is active (as when a test calls Click()), so
// nothing is dropped. Example: a handler starts at 0 ms, a ProcessMessages call ends at 85 ms and
// the handler returns at 150 ms, which is 65 ms since the later stamp and under 100, so nothing is
// dropped; a return at 200 ms would drop. droppingInput_ makes eventFilter swallow input, and
// stops handlers run here from starting another round.
void TApplication::DropInputQueuedWhileUnresponsive() {
    if (droppingInput_ || !loopHandlerStart) return;
    const SteadyClock::time_point since = std::max(*loopHandlerStart, lastLoopRun);
    if (SteadyClock::now() - since < UnresponsiveAfter) return;
    QScopedValueRollback<bool> dropping(droppingInput_, true);
    ui::EventLoopScope scope;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The scope lets input handled here run as loop-run handlers and restamps lastLoopRun, so the wait
// before this call does not count against the calling handler.
void TApplication::ProcessMessages() {
    ui::EventLoopScope scope;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::ShowException(const std::exception& e) {
    ShowMessageBox({title_, QString::fromUtf8(e.what()), mbOK, mtError});
}

void TApplication::ShowUnknownException() {
    ShowMessageBox({title_, QString(), mbOK, mtError});
}

// The low nibble of flags picks the buttons and the next nibble the icon; values not listed keep a
// single OK button and no icon. For example, MB_YESNO | MB_ICONQUESTION gives Yes and No with the
// question icon.
int TApplication::MessageBox(const QString& text, const QString& caption, unsigned flags) {
    TMessageBoxRequest request{caption, text, mbOK, mtCustom};
    switch (flags & 0x0Fu) {
        case MB_OKCANCEL:
            request.Buttons = mbOK | mbCancel;
            break;
        case MB_ABORTRETRYIGNORE:
            request.Buttons = mbAbort | mbRetry | mbIgnore;
            break;
        case MB_YESNOCANCEL:
            request.Buttons = mbYes | mbNo | mbCancel;
            break;
        case MB_YESNO:
            request.Buttons = mbYes | mbNo;
            break;
        case MB_RETRYCANCEL:
            request.Buttons = mbRetry | mbCancel;
            break;
        default:
            break;
    }
    switch (flags & 0xF0u) {
        case MB_ICONERROR:
            request.Type = mtError;
            break;
        case MB_ICONQUESTION:
            request.Type = mtConfirmation;
            break;
        case MB_ICONWARNING:
            request.Type = mtWarning;
            break;
        case MB_ICONINFORMATION:
            request.Type = mtInformation;
            break;
        default:
            break;
    }
    return ShowMessageBox(request);
}

// Walks from the most recently activated form back, skipping forms that are no longer visible.
TForm* TApplication::ActiveForm() const {
    for (auto it = activation_.rbegin(); it != activation_.rend(); ++it)
        if ((*it)->isVisible()) return *it;
    return nullptr;
}

int TApplication::ShowMessageBox(const TMessageBoxRequest& request) {
    // A key queued while the handler blocked would otherwise answer the box before it is seen.
    DropInputQueuedWhileUnresponsive();
    ui::EventLoopScope scope;
    // A set hook replaces the real box entirely; the real box is parented to the active form, or
    // to nothing when no form is shown.
    if (hooks_.MessageBox) return hooks_.MessageBox(request);
    return RealMessageBox(request, ActiveForm());
}

std::optional<QString> TApplication::RunFileDialog(const TFileDialogRequest& request) {
    DropInputQueuedWhileUnresponsive();
    ui::EventLoopScope scope;
    if (hooks_.FileDialog) return hooks_.FileDialog(request);
    return RealFileDialog(request, ActiveForm());
}

int TApplication::ShowModal(TForm& form) {
    // A form already shown, or already inside ShowModal, cannot be made modal.
    if (form.isVisible() || form.modal_) throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
    DropInputQueuedWhileUnresponsive();
    // Taken before the form shows, because showing makes the modal form the active one.
    TForm* opener = ActiveForm();
    form.modal_ = true;
    form.modalResult_ = mrNone;
    form.setWindowModality(Qt::ApplicationModal);
    int result = mrNone;
    {
        // Runs even when the hook or the loop throws, so the form does not stay marked modal,
        // shown or application-modal.
        auto cleanup = qScopeGuard([&form] {
            form.modal_ = false;
            form.HideWindow();
            form.setWindowModality(Qt::NonModal);
        });
        ui::EventLoopScope scope;
        result = hooks_.ShowModal ? hooks_.ShowModal(form) : RunModalLoop(form);
    }
    if (opener != nullptr && opener != &form && opener->isVisible()) ActivateForm(*opener);
    return result;
}

// Returns only once the form is hidden. Terminate turns a pending wait into mrCancel. When a
// result is set, EndModal tries to close the form: a refusal under Terminate hides the form
// anyway, and any other refusal goes back to waiting.
int TApplication::RunModalLoop(TForm& form) {
    form.Show();
    while (form.isVisible()) {
        if (terminated_ && form.modalResult_ == mrNone) form.modalResult_ = mrCancel;
        if (form.modalResult_ != mrNone) {
            if (!EndModal(form) && terminated_) form.HideWindow();
            continue;
        }
        QEventLoop loop;
        form.modalLoop_ = &loop;
        // modalLoop_ lets Terminate exit this nested loop.
        loop.exec(QEventLoop::DialogExec);
        form.modalLoop_ = nullptr;
    }
    return form.modalResult_;
}

bool TApplication::EndModal(TForm& form) {
    if (form.isVisible()) form.CloseModal();
    return !form.isVisible();
}

void TApplication::FormShown(TForm& form) {
    ActivateForm(form);
}

void TApplication::FormHidden(TForm& form) {
    // Hiding drops the form from the activation order, so ActiveForm falls back to the form
    // activated before it.
    std::erase(activation_, &form);
}

void TApplication::ActivateForm(TForm& form) {
    // Erasing first keeps each form in the list once, at its end.
    std::erase(activation_, &form);
    activation_.push_back(&form);
    // The offscreen platform of the tests cannot raise windows and says so on every call.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) form.raise();
    form.activateWindow();
    ui::FireIsolated(form.OnActivate, &form);
}

bool TApplication::eventFilter(QObject* watched, QEvent* event) {
    // While input is being dropped, user input to any object is consumed here.
    if (droppingInput_ && IsUserInput(event->type())) return true;
    if (event->type() != QEvent::ToolTip) return false;
    // With hints off every tooltip event is consumed, so no tooltip shows.
    if (!showHint_) return true;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Without a handler or tooltip text, Qt handles the tooltip as usual.
    if (!OnShowHint || widget == nullptr || widget->toolTip().isEmpty()) return false;
    auto* help = static_cast<QHelpEvent*>(event);
    QString text = widget->toolTip();
    bool canShow = true;
    THintInfo info;
    info.HintControl = widget;
    info.CursorPos = help->globalPos();
    ui::FireIsolated(OnShowHint, text, canShow, info);
    if (!canShow) {
        QToolTip::hideText();
        return true;
    }
    // The colour goes into the shared tooltip palette, which later tooltips also use.
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, ToQColor(info.HintColor));
    QToolTip::setPalette(palette);
    // The tip stays up for the longer of the two timeouts: the defaults of 10000 and 0 give 10000
    // ms.
    QToolTip::showText(info.CursorPos, text, widget, QRect(), std::max(info.HideTimeout, info.ReshowTimeout));
    return true;
}
