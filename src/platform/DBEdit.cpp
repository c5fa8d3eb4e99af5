#include "platform/DBEdit.h"

#include "platform/FieldLink.h"
#include "platform/Handlers.h"

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), link_(new FieldLink(this))
{
    connect(link_, &FieldLink::dataChange, this, [this] { showField(); });
    connect(link_, &FieldLink::updateData, this, [this] { writePending(); });
    connect(this, &QLineEdit::textEdited, this, guarded([this](const QString& typed) {
                const int cursor = cursorPosition();
                if (!link_->edit()) {
                    showField();
                    return;
                }
                // Starting a new record shows its empty field: what was typed goes back in.
                if (text() != typed) {
                    setText(typed);
                    setCursorPosition(cursor);
                }
                pending_ = true;
            }));
}

void DBEdit::setDataSource(DataSource* source)
{
    link_->setDataSource(source);
}

void DBEdit::setDataField(const QString& name)
{
    link_->setDataField(name);
}

void DBEdit::showField()
{
    pending_ = false;
    const std::optional<Field> field = link_->field();
    const QString text = field ? field->asString() : QString();
    if (text != this->text())
        setText(text);
}

void DBEdit::writePending()
{
    if (!pending_)
        return;
    pending_ = false;
    if (const std::optional<Field> field = link_->field())
        field->setAsString(text());
}

void DBEdit::focusOutEvent(QFocusEvent* event)
{
    runGuarded([this] { writePending(); });
    QLineEdit::focusOutEvent(event);
}
