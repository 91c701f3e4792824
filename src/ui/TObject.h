#pragma once
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <stdexcept>

// Names shared by every class of the control layer: the sender type, event signatures, modal results,
// key codes and the exceptions the controls raise. Everything here is usable without a running application.

using TObject = QObject;

// Handlers: wired once in a form's constructor, e.g. Button1->OnClick = [this](TObject* s) { Button1Click(s); };
using TNotifyEvent = std::function<void(TObject* Sender)>;

using Word = std::uint16_t;

enum TShiftStateFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
using TShiftState = unsigned;

// Virtual key codes as the handlers compare them (letters and digits are their upper-case ASCII codes).
inline constexpr Word VK_BACK = 0x08;
inline constexpr Word VK_TAB = 0x09;
inline constexpr Word VK_RETURN = 0x0D;
inline constexpr Word VK_SHIFT = 0x10;
inline constexpr Word VK_CONTROL = 0x11;
inline constexpr Word VK_ESCAPE = 0x1B;
inline constexpr Word VK_SPACE = 0x20;
inline constexpr Word VK_PRIOR = 0x21;
inline constexpr Word VK_NEXT = 0x22;
inline constexpr Word VK_END = 0x23;
inline constexpr Word VK_HOME = 0x24;
inline constexpr Word VK_LEFT = 0x25;
inline constexpr Word VK_UP = 0x26;
inline constexpr Word VK_RIGHT = 0x27;
inline constexpr Word VK_DOWN = 0x28;
inline constexpr Word VK_INSERT = 0x2D;
inline constexpr Word VK_DELETE = 0x2E;
inline constexpr Word VK_F1 = 0x70;

using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
// Setting Key to a null QChar swallows the key; changing it types the new character instead.
using TKeyPressEvent = std::function<void(TObject* Sender, QChar& Key)>;

// Modal results; the message-box answers IDOK ... IDNO (Dialogs.h) have the same values.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
inline constexpr int mrAll = 8;
inline constexpr int mrNoToAll = 9;
inline constexpr int mrYesToAll = 10;

// What OnClose lets a form do; caFree is treated as caHide because forms live until the program ends.
enum TCloseAction { caNone, caHide, caFree, caMinimize };

// Exceptions of the control layer. what() is the message in UTF-8; Message() gives it back as text.
class EControlError : public std::runtime_error {
public:
    explicit EControlError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromUtf8(what()); }
};
class EInvalidOperation : public EControlError {  // e.g. ShowModal of a visible form, a grid index out of range
public:
    using EControlError::EControlError;
};
class EStringListError : public EControlError {  // "List index out of bounds (N)"
public:
    using EControlError::EControlError;
};
class EInvalidGraphic : public EControlError {  // a picture file that cannot be loaded
public:
    using EControlError::EControlError;
};

namespace ui {

// The one dispatcher every event goes through. An exception escaping the outermost handler is shown by the
// application (TApplication::ShowException) and the program goes on. A handler run by code inside another
// handler (Button2->Click() in Button1Click, SetChecked firing OnClick) lets its exception reach its caller,
// as the class library does; an isolated event (OnActivate, an edit's OnChange, anything the user causes)
// always catches its own exception.
void Dispatch(const std::function<void()>& body, bool isolated);

// Calls a handler when one is set. The handler is copied first so that it may replace itself.
template <class... Params, class... Args>
void Fire(const std::function<void(Params...)>& handler, Args&&... args) {
    if (!handler) return;
    auto call = handler;
    Dispatch([&] { call(std::forward<Args>(args)...); }, false);
}
template <class... Params, class... Args>
void FireIsolated(const std::function<void(Params...)>& handler, Args&&... args) {
    if (!handler) return;
    auto call = handler;
    Dispatch([&] { call(std::forward<Args>(args)...); }, true);
}

// While alive, the code runs as if straight from the event loop: used around nested event loops (modal forms,
// message boxes, ProcessMessages) so that handlers they run catch their own exceptions.
class EventLoopScope {
public:
    EventLoopScope();
    ~EventLoopScope();
    EventLoopScope(const EventLoopScope&) = delete;
    EventLoopScope& operator=(const EventLoopScope&) = delete;

private:
    int savedDepth_;
};

}  // namespace ui
