#include "platform/DBMemo.h"

#include "platform/Handlers.h"

#include <QScopedValueRollback>

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), DataLink(this)
{
    // Tab leaves the box, so that the keyboard reaches the buttons after it.
    setTabChangesFocus(true);
    setReadOnly(true); // until a record with the field is there
    connect(&DataLink, &FieldDataLink::dataChange, this, guarded([this] { loadField(); }));
    connect(&DataLink, &FieldDataLink::updateData, this, [this] {
        if (const std::optional<Field> field = DataLink.field())
            field->setAsString(toPlainText());
    });
    connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::userChanged);
}

void DBMemo::loadField()
{
    const std::optional<Field> field = DataLink.field();
    const QString text = field ? field->asString() : QString();
    setReadOnly(!field);
    // Reloading the same text would only throw away the cursor and the undo history.
    if (text == toPlainText())
        return;
    const QScopedValueRollback<bool> loading(loading_, true);
    setPlainText(text);
}

void DBMemo::userChanged()
{
    if (loading_)
        return;
    const QString typed = toPlainText();
    const int cursor = textCursor().position();
    bool editing = false;
    runGuarded([&] { editing = DataLink.edit(); });
    if (!editing) {
        // The record cannot take the change: show the field as it is.
        runGuarded([this] { loadField(); });
        return;
    }
    if (toPlainText() != typed) {
        // The edit started a new record, whose empty field was shown: what was typed goes back in.
        const QScopedValueRollback<bool> loading(loading_, true);
        setPlainText(typed);
        QTextCursor at = textCursor();
        at.setPosition(cursor);
        setTextCursor(at);
    }
    emit textEdited();
}
