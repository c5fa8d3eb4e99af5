#include "platform/DBEdit.h"

#include "platform/Handlers.h"

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), DataLink(this)
{
    setReadOnly(true); // until a record with the field is there
    connect(&DataLink, &FieldDataLink::dataChange, this, guarded([this] { loadField(); }));
    connect(&DataLink, &FieldDataLink::updateData, this, [this] {
        if (const std::optional<Field> field = DataLink.field())
            field->setAsString(text());
    });
    // textEdited comes from the user only; setText() in loadField does not send it.
    connect(this, &QLineEdit::textEdited, this, &DBEdit::userChanged);
}

void DBEdit::loadField()
{
    const std::optional<Field> field = DataLink.field();
    const QString text = field ? field->asString() : QString();
    setReadOnly(!field);
    if (text != this->text())
        setText(text);
}

void DBEdit::userChanged(const QString& typed)
{
    const int cursor = cursorPosition();
    bool editing = false;
    runGuarded([&] { editing = DataLink.edit(); });
    if (!editing) {
        // The record cannot take the change: show the field as it is.
        runGuarded([this] { loadField(); });
        return;
    }
    if (text() != typed) {
        // The edit started a new record, whose empty field was shown: what was typed goes back in.
        setText(typed);
        setCursorPosition(cursor);
    }
}
