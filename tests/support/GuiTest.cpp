/*
 * Installs the fake boxes, dialogs, modals and clock as application hooks for each test.
 * Afterwards it restores hooks that fail a test, and main installs quiet ones once the run is
 * over. PostClick delivers a click through the event queue rather than calling the widget.
 */
#include "support/GuiTest.h"

#include "ui/TForm.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

void GuiTest::SetUp() {
    // The fakes are emptied before they are hooked up, so no script or record from an earlier test
    // carries over.
    boxes.Clear();
    files.Clear();
    modals.Clear();
    Application->SetHooks({[this](const TMessageBoxRequest& r) { return boxes.Show(r); },
                           [this](const TFileDialogRequest& r) { return files.Show(r); },
                           [this](TForm& form) { return modals.Show(form); }});
    clock.Install();
}

void GuiTest::TearDown() {
    // Hides every visible form and skips null entries, so the next test starts with no form shown.
    for (int i = 0; i < Application->FormCount(); ++i)
        if (TForm* form = Application->Forms(i); form != nullptr && form->isVisible()) form->Hide();
    EXPECT_EQ(boxes.Pending(), 0) << "scripted message-box answers were never used";
    EXPECT_EQ(files.Pending(), 0) << "scripted file-dialog answers were never used";
    EXPECT_EQ(modals.Pending(), 0) << "scripted modal shows were never used";
    // The hooks are replaced before the fixture is destroyed, because the installed lambdas
    // capture this.
    Application->SetHooks(testsupport::OutsideFixtureHooks());
    clock.Uninstall();
}

TApplicationHooks testsupport::OutsideFixtureHooks() {
    return {[](const TMessageBoxRequest& r) {
                ADD_FAILURE() << "message box outside a GuiTest fixture: \"" << r.Text.toStdString() << "\"";
                return DefaultAnswer(r.Buttons);
            },
            [](const TFileDialogRequest& r) -> std::optional<QString> {
                ADD_FAILURE() << "file dialog outside a GuiTest fixture: \"" << r.Title.toStdString() << "\"";
                return std::nullopt;
            },
            [](TForm& form) {
                ADD_FAILURE() << "modal form outside a GuiTest fixture: " << form.objectName().toStdString();
                return mrCancel;
            }};
}

TApplicationHooks testsupport::QuietHooks() {
    return {[](const TMessageBoxRequest& r) { return DefaultAnswer(r.Buttons); },
            [](const TFileDialogRequest&) -> std::optional<QString> { return std::nullopt; },
            [](TForm&) { return mrCancel; }};
}

void testsupport::PostClick(QWidget* widget) {
    // Geometry is read once the GUI thread is blocked or idle; it does not change while a handler waits.
    const QPointF local = QRectF(widget->rect()).center();
    // The press reports the left button as both the changed button and a held one. The release
    // keeps Qt::LeftButton as the changed button with no buttons still held.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QCoreApplication::postEvent(widget,
                                    new QMouseEvent(type, local, local, Qt::LeftButton, buttons, Qt::NoModifier));
    }
}
