#include "platform/DBCheckBox.h"

#include "platform/FieldLink.h"
#include "platform/Handlers.h"

DBCheckBox::DBCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent), link_(new FieldLink(this))
{
    connect(link_, &FieldLink::dataChange, this, [this] { showField(); });
    // toggled() comes from every way of toggling (mouse, key, a screen reader's toggle action), and
    // from showField(), which is told apart.
    connect(this, &QCheckBox::toggled, this, guarded([this](bool checked) {
                if (showing_)
                    return;
                if (link_->edit())
                    link_->field()->setAsBoolean(checked);
                else
                    showField();
            }));
}

void DBCheckBox::setDataSource(DataSource* source)
{
    link_->setDataSource(source);
}

void DBCheckBox::setDataField(const QString& name)
{
    link_->setDataField(name);
}

void DBCheckBox::showField()
{
    const std::optional<Field> field = link_->field();
    showing_ = true;
    setChecked(field && field->asBoolean());
    showing_ = false;
}
