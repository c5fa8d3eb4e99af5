#include "platform/DBMemo.h"

#include "platform/FieldLink.h"
#include "platform/Handlers.h"

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), link_(new FieldLink(this))
{
    setTabChangesFocus(true);
    connect(link_, &FieldLink::dataChange, this, [this] { showField(); });
    connect(link_, &FieldLink::updateData, this, [this] { writePending(); });
    connect(this, &QPlainTextEdit::textChanged, this, guarded([this] {
                if (showing_)
                    return;
                const QString typed = toPlainText();
                const int cursor = textCursor().position();
                if (!link_->edit()) {
                    showField();
                    return;
                }
                // Starting a new record shows its empty field: what was typed goes back in.
                if (toPlainText() != typed) {
                    showing_ = true;
                    setPlainText(typed);
                    QTextCursor c = textCursor();
                    c.setPosition(cursor);
                    setTextCursor(c);
                    showing_ = false;
                }
                pending_ = true;
            }));
}

void DBMemo::setDataSource(DataSource* source)
{
    link_->setDataSource(source);
}

void DBMemo::setDataField(const QString& name)
{
    link_->setDataField(name);
}

void DBMemo::showField()
{
    pending_ = false;
    const std::optional<Field> field = link_->field();
    const QString text = field ? field->asString() : QString();
    if (text == toPlainText())
        return;
    showing_ = true;
    setPlainText(text);
    showing_ = false;
}

void DBMemo::writePending()
{
    if (!pending_)
        return;
    pending_ = false;
    if (const std::optional<Field> field = link_->field())
        field->setAsString(toPlainText());
}

void DBMemo::focusOutEvent(QFocusEvent* event)
{
    runGuarded([this] { writePending(); });
    QPlainTextEdit::focusOutEvent(event);
}
