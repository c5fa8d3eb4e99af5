/*
 * Asks for an export format and for all items or only the selected one; format() and
 * selectedOnly() read the answer back from the widgets. Each format entry shows its readable name
 * and carries its option string as item data, which is what format() returns.
 */
#include "sampler/ExportDialog.h"

#include "formats/TableExport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A question's first line, short enough for a caption.
QString itemCaption(const QString& text)
{
    const QString line = text.section('\n', 0, 0).simplified();
    // Over 60 characters the line is cut to 57 plus "...", so the caption never passes 60: a
    // 75-character line shows its first 57 and the dots.
    return line.size() > 60 ? line.left(57) + "..." : line;
}

} // namespace

ExportDialog::ExportDialog(int itemCount, const QString& selected, QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Export Questions");

    formatBox = new QComboBox(this);
    formatBox->setAccessibleName("Format");
    for (const QString& option : exportFormatOptions())
        formatBox->addItem(exportFormatName(option), option);
    auto* formatLabel = new QLabel("&Format:", this);
    formatLabel->setBuddy(formatBox);

    allButton = new QRadioButton(QString("&All items (%1)").arg(itemCount), this);
    // The item's own text is shown as stored: a radio button's caption would take its "&" as a letter.
    selectedButton = new QRadioButton("&Selected item only", this);
    // An empty text means no item is shown, so that button stays disabled and All stays checked.
    selectedButton->setEnabled(!selected.isEmpty());
    auto* selectedText = new QLabel(itemCaption(selected), this);
    selectedText->setTextFormat(Qt::PlainText);
    selectedText->setIndent(24);
    selectedButton->setAccessibleDescription(itemCaption(selected));
    allButton->setChecked(true);
    auto* which = new QGroupBox("Items", this);
    auto* whichLayout = new QVBoxLayout(which);
    whichLayout->addWidget(allButton);
    whichLayout->addWidget(selectedButton);
    whichLayout->addWidget(selectedText);

    auto* buttons = new QDialogButtonBox(this);
    exportButton = buttons->addButton("&Export", QDialogButtonBox::AcceptRole);
    cancelButton = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    exportButton->setDefault(true);
    // With no items there is nothing to export, so Export starts disabled.
    exportButton->setEnabled(itemCount > 0);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(formatLabel);
    formatRow->addWidget(formatBox, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(formatRow);
    layout->addWidget(which);
    layout->addWidget(buttons);
    formatBox->setFocus();
}

QString ExportDialog::format() const
{
    return formatBox->currentData().toString();
}

bool ExportDialog::selectedOnly() const
{
    return selectedButton->isChecked();
}
