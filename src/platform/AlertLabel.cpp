/*
 * Gives AlertLabel widgets an alert role through a factory that Qt's accessibility asks for each
 * widget. On each say(), the label sends an alert event either to the listener a test has set or
 * to Qt.
 */
#include "platform/AlertLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

class AlertAccessible : public QAccessibleWidget {
public:
    explicit AlertAccessible(QWidget* label) : QAccessibleWidget(label, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text t) const override
    {
        // The name is read at the moment it is asked for, so each say() is heard with the label's
        // new text.
        if (t == QAccessible::Name)
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

std::function<void(QAccessibleEvent*)>& listener()
{
    static std::function<void(QAccessibleEvent*)> l;
    return l;
}

QAccessibleInterface* alertFactory(const QString& className, QObject* object)
{
    // For any other class it returns null, which leaves the object to Qt's other factories.
    if (className == QLatin1String("AlertLabel") && object->isWidgetType())
        return new AlertAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

AlertLabel::AlertLabel(QWidget* parent) : QLabel(parent)
{
    // The initialiser of a function-local static runs once, so the factory is installed only once,
    // by the first label built.
    static const bool installed = [] {
        QAccessible::installFactory(alertFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setTextFormat(Qt::PlainText);
    hide();
}

void AlertLabel::say(const QString& text)
{
    setText(text);
    // Shown again, so that the reader hears it again.
    hide();
    show();
    QAccessibleEvent event(this, QAccessible::Alert);
    // When a listener is set, the event goes only to it and never reaches Qt.
    if (listener())
        listener()(&event);
    else
        QAccessible::updateAccessibility(&event);
}

void AlertSeam::setListener(std::function<void(QAccessibleEvent*)> l)
{
    listener() = std::move(l);
}
