/*
 * Keeps menus as a tree of TMenuItem objects, each wrapping a QAction; the root of a TMainMenu or
 * TPopupMenu wraps a container widget (menu bar or QMenu) instead and has no action. An item's
 * caption, visibility, enabled and checked state live in its fields and are pushed to its action.
 * The first child attached to an item creates its submenu. children_ keeps the same order as the
 * actions in the container, and an item deletes its children when destroyed.
 */
#include "ui/Menus.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// An item with this caption shows as a separator.
const QString kSeparator = QStringLiteral("-");

// The bar goes into the form's layout as its menu bar; a form without a layout gets a zero-margin
// vertical one.
QMenuBar* MakeMenuBar(QWidget* form) {
    auto* bar = new QMenuBar(form);
    QLayout* layout = form->layout();
    if (layout == nullptr) {
        layout = new QVBoxLayout(form);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->setMenuBar(bar);
    return bar;
}

void CheckMenuIndex(int index, int limit) {
    if (index < 0 || index >= limit) throw EInvalidOperation(QStringLiteral("Menu index out of range"));
}

}  // namespace

TMenuItem::TMenuItem(const QString& caption, QObject* owner)
    : QObject(owner), caption_(caption), action_(new QAction(this)) {
    // Qt toggles a checkable action on a click; putting checked_ back means only SetChecked
    // changes the tick.
    connect(action_, &QAction::triggered, this, [this] {
        if (action_->isCheckable()) action_->setChecked(checked_);
        ui::FireIsolated(OnClick, this);
    });
    UpdateAction();
}

TMenuItem::TMenuItem(QWidget* container, QObject* owner) : QObject(owner), container_(container) {}

TMenuItem::~TMenuItem() {
    for (TMenuItem* child : children_) {
        child->parent_ = nullptr;
        delete child;
    }
    children_.clear();
    // The submenu is created without a QObject parent, so it is deleted here.
    delete menu_;
}

void TMenuItem::UpdateAction() {
    // Root items have no action to update.
    if (action_ == nullptr) return;
    action_->setText(caption_);
    action_->setSeparator(caption_ == kSeparator);
    action_->setVisible(visible_);
    action_->setEnabled(enabled_);
    if (menu_ != nullptr) menu_->setTitle(caption_);
}

void TMenuItem::SetCaption(const QString& caption) {
    caption_ = caption;
    UpdateAction();
}

void TMenuItem::SetVisible(bool visible) {
    visible_ = visible;
    UpdateAction();
}

void TMenuItem::SetEnabled(bool enabled) {
    enabled_ = enabled;
    UpdateAction();
}

void TMenuItem::SetChecked(bool checked) {
    checked_ = checked;
    if (action_ == nullptr) return;
    // The first SetChecked makes the action checkable.
    action_->setCheckable(true);
    action_->setChecked(checked);
}

// A root returns its widget. An ordinary item creates its submenu on first use and hangs it on its
// action.
QWidget* TMenuItem::Container() {
    if (container_ != nullptr) return container_;
    if (menu_ == nullptr) {
        menu_ = new QMenu(caption_);
        action_->setMenu(menu_);
        // A menu's own OnClick runs as it opens.
        connect(menu_, &QMenu::aboutToShow, this, [this] { ui::FireIsolated(OnClick, this); });
    }
    return menu_;
}

void TMenuItem::Attach(TMenuItem* child, int index) {
    QWidget* container = Container();
    // The new action goes before the action now at index, or at the end when index is Count().
    // E.g. with children A and B, index 1 puts it between them.
    QAction* before = index < Count() ? children_[static_cast<size_t>(index)]->action_ : nullptr;
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    child->setParent(this);
    container->insertAction(before, child->action_);
}

TMenuItem* TMenuItem::Add(const QString& caption) {
    auto* child = new TMenuItem(caption, this);
    Attach(child, Count());
    return child;
}

void TMenuItem::Add(TMenuItem* child) {
    Insert(Count(), child);
}

void TMenuItem::Insert(int index, TMenuItem* child) {
    // Roots have no action and are ignored.
    if (child == nullptr || child->action_ == nullptr) return;
    if (index < 0 || index > Count()) throw EInvalidOperation(QStringLiteral("Menu index out of range"));
    if (TMenuItem* old = child->parent_) {
        std::erase(old->children_, child);
        if (old->container_ != nullptr) old->container_->removeAction(child->action_);
        if (old->menu_ != nullptr) old->menu_->removeAction(child->action_);
        // Taking the child out of its old parent can shrink Count() when that parent is this item.
        // E.g. moving the last of 3 children to index 3 leaves Count() at 2, so index becomes 2.
        index = std::min(index, Count());
    }
    Attach(child, index);
}

void TMenuItem::Delete(int index) {
    CheckMenuIndex(index, Count());
    TMenuItem* child = children_[static_cast<size_t>(index)];
    children_.erase(children_.begin() + index);
    child->parent_ = nullptr;
    // The action is a QObject child of the item, so it goes with it.
    delete child;
}

void TMenuItem::Clear() {
    // Deleting from the end leaves the indexes of the items still to delete unchanged.
    while (Count() > 0)
        Delete(Count() - 1);
}

TMenuItem* TMenuItem::Items(int index) const {
    CheckMenuIndex(index, Count());
    return children_[static_cast<size_t>(index)];
}

int TMenuItem::IndexOf(const TMenuItem* child) const {
    const auto it = std::find(children_.begin(), children_.end(), child);
    return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

void TMenuItem::Click() {
    // Only enabled_ is checked, not visibility or the parents.
    if (enabled_) ui::Fire(OnClick, this);
}

bool TMenuItem::Available() const {
    // Walks up to the root; the root has no action and does not count.
    for (const TMenuItem* item = this; item != nullptr; item = item->parent_)
        if (item->action_ != nullptr && (!item->visible_ || !item->enabled_)) return false;
    return true;
}

TMainMenu::TMainMenu(QWidget* form) : QObject(form), Items(new TMenuItem(MakeMenuBar(form), this)) {}

QMenuBar* TMainMenu::MenuBar() const {
    return qobject_cast<QMenuBar*>(Items->container_);
}

TPopupMenu::TPopupMenu(QWidget* owner) : QObject(owner), Items(new TMenuItem(new QMenu(owner), this)) {
    // OnPopup runs each time the menu is about to open.
    connect(Menu(), &QMenu::aboutToShow, this, [this] { ui::FireIsolated(OnPopup, this); });
}

TPopupMenu::~TPopupMenu() = default;

QMenu* TPopupMenu::Menu() const {
    return qobject_cast<QMenu*>(Items->container_);
}

void TPopupMenu::Popup(int x, int y) {
    // x and y are passed to QMenu::popup, which takes global screen coordinates.
    Menu()->popup(QPoint(x, y));
}
