#include "platform/MenuLetters.h"

#include "platform/Mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>

namespace {

// A title's own caption, as the window gave it, kept while the shown text loses its letter.
const char* const CaptionProperty = "menuCaption";

// The caption with its letter given up; an ampersand of its own still shows.
QString withoutLetter(const QString& caption)
{
    return withoutMnemonics(caption).replace('&', QStringLiteral("&&"));
}

// The Alt letter a caption holds ("E&xit" holds Alt+X), or an empty sequence.
QKeySequence altLetter(const QString& caption)
{
    return QKeySequence::mnemonic(caption);
}

// True when a visible, enabled control of the window other than its menus holds this Alt letter:
// a button by its shortcut, a label through its buddy.
bool controlHoldsLetter(QWidget* window, const QKeySequence& letter)
{
    if (letter.isEmpty())
        return false;
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    for (QWidget* w : children) {
        if (!w->isVisibleTo(window) || !w->isEnabled())
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->shortcut() == letter)
                return true;
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->buddy() && altLetter(label->text()) == letter)
                return true;
        }
    }
    return false;
}

} // namespace

MenuLetters::MenuLetters(QMenuBar* bar, QWidget* window) : QObject(window), bar_(bar), window_(window)
{
    for (QAction* title : bar_->actions())
        title->setProperty(CaptionProperty, title->text());
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), window_);
    connect(f10, &QShortcut::activated, this, &MenuLetters::openFirstMenu);
    qApp->installEventFilter(this);
    update();
}

void MenuLetters::update()
{
    pending_ = false;
    for (QAction* title : bar_->actions()) {
        if (!title->menu())
            continue;
        QVariant caption = title->property(CaptionProperty);
        if (!caption.isValid()) {
            caption = title->text();
            title->setProperty(CaptionProperty, caption);
        }
        const QString own = caption.toString();
        const bool holds = title->isEnabled() && title->isVisible() && !controlHoldsLetter(window_, altLetter(own));
        const QString text = holds ? own : withoutLetter(own);
        if (title->text() != text) {
            title->setText(text);
            // The bar takes its letters anew when it next measures its titles; make that now, before
            // the key that is on its way is looked up.
            bar_->actionGeometry(title);
        }
    }
}

void MenuLetters::openFirstMenu()
{
    for (QAction* title : bar_->actions()) {
        if (title->menu() && title->isEnabled() && title->isVisible()) {
            bar_->setActiveAction(title);
            return;
        }
    }
}

bool MenuLetters::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        if (static_cast<QKeyEvent*>(event)->modifiers() & Qt::AltModifier)
            update();
        break;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::EnabledChange:
    case QEvent::ActionChanged:
        // Keep the underlined letters on screen current as controls come and go.
        if (!pending_) {
            pending_ = true;
            QTimer::singleShot(0, this, &MenuLetters::update);
        }
        break;
    default:
        break;
    }
    return false;
}
