/*
 * Installs an accessibility factory that takes over menu items whose captions mark two or more Alt
 * letters; for every other object it returns null, leaving them to Qt's own interfaces. The
 * replacement reports the caption with all mnemonic marks removed as its name, and places and
 * describes the item through the QMenu or QMenuBar that shows it. It offers one action: opening
 * the submenu when the item has one, pressing it otherwise. Owner and action are QPointers, so
 * isValid turns false once either is deleted.
 */
#include "platform/MenuItemNames.h"

#include "platform/Mnemonics.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>

namespace {

// What Qt's own menu item interface tells, with the whole caption as the name.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemAccessible(QWidget* owner, QAction* action) : owner_(owner), action_(action) {}

    bool isValid() const override { return owner_ && action_; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return owner_ ? owner_->window()->windowHandle() : nullptr; }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(owner_); }
    // An item with a submenu has that menu as its only child, and child and indexOfChild agree
    // with this count.
    int childCount() const override { return action_->menu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && action_->menu() ? QAccessible::queryAccessibleInterface(action_->menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && action_->menu() && child->object() == action_->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return withoutMnemonics(action_->text());
        case QAccessible::Accelerator:
            // A real shortcut is reported first; otherwise the Alt letter as
            // QKeySequence::mnemonic finds it in the caption.
            if (!action_->shortcut().isEmpty())
                return action_->shortcut().toString(QKeySequence::NativeText);
            return QKeySequence::mnemonic(action_->text()).toString(QKeySequence::NativeText);
        default:
            return QString();
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        QRect r;
        if (auto* menu = qobject_cast<QMenu*>(owner_))
            r = menu->actionGeometry(action_);
        else if (auto* bar = qobject_cast<QMenuBar*>(owner_))
            r = bar->actionGeometry(action_);
        // Action geometry is in the owner's coordinates, so the top-left corner is mapped to the
        // screen and the size kept.
        return QRect(owner_->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override
    {
        return action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !owner_->isVisible() || !action_->isVisible();
        if (auto* menu = qobject_cast<QMenu*>(owner_))
            s.focused = menu->activeAction() == action_;
        else if (auto* bar = qobject_cast<QMenuBar*>(owner_))
            s.focused = bar->activeAction() == action_;
        s.hotTracked = owner_->style()->styleHint(QStyle::SH_Menu_MouseTracking, nullptr, owner_);
        // Separators are reported as disabled as well as having the Separator role.
        s.disabled = action_->isSeparator() || !action_->isEnabled();
        s.checkable = action_->isCheckable();
        s.checked = action_->isChecked();
        s.hasPopup = action_->menu() != nullptr;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (action_->isSeparator())
            return {};
        // Each item offers exactly one action, so a screen reader's default action on a submenu
        // item opens the menu instead of triggering the item.
        return {action_->menu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& name) override
    {
        if (!action_->isEnabled())
            return;
        // Pressing triggers the action; the show-menu action only makes the item the owner's
        // active one.
        if (name == pressAction())
            action_->trigger();
        else if (auto* menu = qobject_cast<QMenu*>(owner_); menu && name == showMenuAction())
            menu->setActiveAction(action_);
        else if (auto* bar = qobject_cast<QMenuBar*>(owner_); bar && name == showMenuAction())
            bar->setActiveAction(action_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QWidget> owner_;
    QPointer<QAction> action_;
};

QAccessibleInterface* menuItemFactory(const QString&, QObject* object)
{
    auto* action = qobject_cast<QAction*>(object);
    // Captions with fewer than two Alt letters get null here, so Qt goes on to its own interfaces
    // for them.
    if (!action || mnemonicCount(action->text()) < 2)
        return nullptr;
    // The first menu or menu bar among the action's associated objects becomes the owner; an
    // action shown by neither keeps Qt's interface.
    for (QObject* owner : action->associatedObjects())
        if (qobject_cast<QMenu*>(owner) || qobject_cast<QMenuBar*>(owner))
            return new MenuItemAccessible(static_cast<QWidget*>(owner), action);
    return nullptr;
}

} // namespace

void installMenuItemNames()
{
    // The static flag registers the factory at most once, however often this is called.
    static bool installed = false;
    if (installed)
        return;
    QAccessible::installFactory(menuItemFactory);
    installed = true;
}
