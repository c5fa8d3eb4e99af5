#include "platform/DBCheckBox.h"

#include "platform/Handlers.h"

#include <QScopedValueRollback>

DBCheckBox::DBCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent), DataLink(this)
{
    connect(&DataLink, &FieldDataLink::dataChange, this, guarded([this] { loadField(); }));
    connect(&DataLink, &FieldDataLink::updateData, this, [this] {
        if (const std::optional<Field> field = DataLink.field())
            field->setAsBoolean(isChecked());
    });
    // toggled comes from every way of toggling, and from loadField, which is told apart.
    connect(this, &QCheckBox::toggled, this, &DBCheckBox::userToggled);
}

void DBCheckBox::loadField()
{
    const std::optional<Field> field = DataLink.field();
    const QScopedValueRollback<bool> loading(loading_, true);
    setChecked(field && field->asBoolean());
}

void DBCheckBox::userToggled()
{
    if (loading_)
        return;
    const bool checked = isChecked();
    bool editing = false;
    runGuarded([&] { editing = DataLink.edit(); });
    if (!editing) {
        runGuarded([this] { loadField(); });
        return;
    }
    if (isChecked() != checked) {
        // The edit started a new record, whose empty field was shown: the click stands.
        const QScopedValueRollback<bool> loading(loading_, true);
        setChecked(checked);
    }
    // A box has nothing to type: its change goes into the record at once.
    runGuarded([this] { DataLink.updateRecord(); });
}
