#pragma once
#include <QObject>
#include <QString>
#include <vector>

#include "ui/TObject.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// One menu entry. Built in a form's constructor:
//     N6 = MainMenu1->Add("Продажа");
//     N7 = N6->Add("Программировать товары");
//     N7->OnClick = [this](TObject* s) { N7Click(s); };
// An item with children is a menu; disabling or hiding it disables or hides the whole menu.
// A caption of "-" makes a separator.
class TMenuItem : public QObject {
    Q_OBJECT

public:
    explicit TMenuItem(const QString& caption = {}, QObject* owner = nullptr);
    ~TMenuItem() override;

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // A check mark beside the caption; choosing the item does not toggle it (the handler does).
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    int Tag = 0;

    // Children: Add makes a new child item; Add(child) takes a free item over.
    TMenuItem* Add(const QString& caption);
    void Add(TMenuItem* child);
    void Insert(int index, TMenuItem* child);
    void Delete(int index);  // destroys the child
    void Clear();
    int Count() const { return static_cast<int>(children_.size()); }
    TMenuItem* Items(int index) const;
    int IndexOf(const TMenuItem* child) const;
    TMenuItem* Parent() const { return parent_; }

    // What choosing the item does: OnClick, when the item itself is enabled.
    void Click();
    // Whether the user can reach the item: it and every menu above it are visible and enabled.
    bool Available() const;

    QAction* Action() const { return action_; }
    QMenu* SubMenu() const { return menu_; }

    TNotifyEvent OnClick;

private:
    friend class TMainMenu;
    friend class TPopupMenu;
    TMenuItem(QWidget* container, QObject* owner);  // the root of a menu bar or pop-up menu
    QWidget* Container();
    void Attach(TMenuItem* child, int index);
    void UpdateAction();

    QString caption_;
    bool visible_ = true;
    bool enabled_ = true;
    bool checked_ = false;
    QAction* action_ = nullptr;     // null for a root
    QMenu* menu_ = nullptr;         // made when the first child is added
    QWidget* container_ = nullptr;  // a root's menu bar or pop-up menu
    TMenuItem* parent_ = nullptr;
    std::vector<TMenuItem*> children_;
};

// The menu bar of a form, put above the form's layout.
class TMainMenu : public QObject {
    Q_OBJECT

public:
    explicit TMainMenu(QWidget* form);

    TMenuItem* const Items;  // the root; its children are the bar's menus
    TMenuItem* Add(const QString& caption) { return Items->Add(caption); }
    QMenuBar* MenuBar() const;
};

// A context menu.
class TPopupMenu : public QObject {
    Q_OBJECT

public:
    explicit TPopupMenu(QWidget* owner);
    ~TPopupMenu() override;

    TMenuItem* const Items;  // the root
    TMenuItem* Add(const QString& caption) { return Items->Add(caption); }
    // Opens the menu at a global screen position and returns at once; a chosen item fires its OnClick.
    void Popup(int x, int y);
    QMenu* Menu() const;
    QWidget* PopupComponent = nullptr;  // set by the caller, e.g. the grid that asked for the menu

    TNotifyEvent OnPopup;  // just before the menu opens
};
