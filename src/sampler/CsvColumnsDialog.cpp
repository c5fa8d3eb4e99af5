/*
 * Builds a form with one combo box per entry of csvColumns(), each offering (none) and then the
 * sheet's numbered header cells, and reads the boxes back as a name-to-column map. A box's index
 * is the column plus one, with index 0 meaning (none), and choice() undoes that shift.
 * updateState() runs again on every change and enables OK only while question, answers a and b,
 * and either correct or type all have a column.
 */
#include "sampler/CsvColumnsDialog.h"

#include "platform/Handlers.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The captions of csvColumns(), in its order, each with a letter of its own.
const char* const Captions[] = {
    "&Section:",  "&Question:",        "Answer &A:",    "Answer &B:",  "Answer &C:",  "Answer &D:", "Answer &E:",
    "Answer &F:", "Co&rrect letters:", "E&xplanation:", "Exhibit &1:", "Exhibit &2:", "&Type:"};

} // namespace

CsvColumnsDialog::CsvColumnsDialog(const QStringList& header, const CsvColumnChoice& chosen, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("CSV Columns");
    auto* hint = new QLabel("Choose the sheet's column for each part of a question. The question, answers A and B "
                            "and the correct letters (as \"B\" or \"A;C\") are needed; a sheet with a type column "
                            "(shortanswer, numerical, matching, ordering) needs the correct letters only for its "
                            "choice questions.",
                            this);
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    auto* form = new QFormLayout;
    for (int n = 0; n < int(csvColumns().size()); ++n) {
        auto* box = new QComboBox(this);
        // A header cell of a thousand characters must not make the dialog wider than the screen.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(30);
        box->addItem("(none)");
        for (int c = 0; c < header.size(); ++c)
            box->addItem(QString("%1: %2").arg(c + 1).arg(header[c]));
        const QString name = csvColumns()[n];
        // Only when no earlier choice is given does a header cell equal to the column's name,
        // ignoring case, preselect it: a header "Question" is picked for "question". Any earlier
        // choice, even one naming other columns, turns this matching off.
        int column = chosen.value(name, -1);
        for (int c = 0; chosen.isEmpty() && column < 0 && c < header.size(); ++c)
            if (header[c].compare(name, Qt::CaseInsensitive) == 0)
                column = c;
        // Index column + 1: -1 (no column) lands on (none), and column 0 on the first header
        // entry.
        box->setCurrentIndex(column + 1);
        auto* label = new QLabel(Captions[n], this);
        label->setBuddy(box);
        // The caption without its ampersand and final colon: "Answer &A:" gives "Answer A".
        box->setAccessibleName(label->text().remove('&').chopped(1));
        form->addRow(label, box);
        columnBoxes.push_back(box);
        connect(box, &QComboBox::currentIndexChanged, this, guarded([this] { updateState(); }));
    }
    auto* buttons = new QDialogButtonBox(this);
    okButton = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    cancelButton = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    okButton->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Run once so that OK starts in the right state for the preselected columns.
    updateState();
}

CsvColumnChoice CsvColumnsDialog::choice() const
{
    CsvColumnChoice chosen;
    for (int n = 0; n < int(columnBoxes.size()); ++n)
        if (columnBoxes[n]->currentIndex() > 0)
            chosen.insert(csvColumns()[n], columnBoxes[n]->currentIndex() - 1);
    return chosen;
}

void CsvColumnsDialog::updateState()
{
    const CsvColumnChoice chosen = choice();
    okButton->setEnabled(chosen.contains("question") && chosen.contains("a") && chosen.contains("b") &&
                         (chosen.contains("correct") || chosen.contains("type")));
}
