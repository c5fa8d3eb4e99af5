#include "platform/SpinEdit.h"

#include "platform/SpinValue.h"

#include <QKeyEvent>
#include <QRegularExpression>

QValidator::State SpinEdit::validate(QString& input, int& pos) const
{
    const QValidator::State state = QSpinBox::validate(input, pos);
    if (state != QValidator::Invalid)
        return state;
    // Qt refuses a keystroke that passes a bound; here it waits for the box to be left.
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]*$"));
    return number.match(input).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

void SpinEdit::fixup(QString& input) const
{
    // Qt would put back the previous value; the number typed is brought to the nearer bound instead.
    input = QString::number(boundedSpinValue(input, minimum(), maximum()));
}

void SpinEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QSpinBox::keyPressEvent(event);
}
