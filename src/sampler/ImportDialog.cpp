/*
 * Shows what reading a question file produced: its categories with question counts, and its
 * skipped lines and remarks. The user then places each category in one of the set's sections,
 * chooses to add to the set or replace it, or makes a new exam whose sections come from the
 * categories. categories_ holds each category's chosen section, 0 for none, in the tree's row
 * order, so a row index picks its entry. examNames_ holds the names typed for a new exam's
 * sections, and computeExamSections() derives examSectionOf_ from them, read by row. A new
 * encoding or a new CSV column choice accepts the dialog with readAgain_ set and reading_ holding
 * that choice.
 */
#include "sampler/ImportDialog.h"

#include "formats/SectionMapping.h"
#include "formats/TextDecoding.h"
#include "platform/Dialogs.h"
#include "sampler/CsvColumnsDialog.h"
#include "platform/Handlers.h"
#include "store/ExamDefinition.h"
#include "store/Fields.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Sections count from 1; 0 or any number outside 1..SectionCount shows as (none chosen), which is
// also the section box's first entry, so the box index and the section number agree.
QString sectionText(int section)
{
    return section >= 1 && section <= SectionCount ? QString("%1 %2").arg(section).arg(SectionNames()[section - 1])
                                                   : QString("(none chosen)");
}

QString formatText(const ImportResult& result)
{
    return result.encoding.isEmpty() ? result.format : QString("%1, read as %2").arg(result.format, result.encoding);
}

QLabel* buddyLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

ImportDialog::ImportDialog(const ImportSource& source, int existingItems, const ReadingChoices& reading,
                           QWidget* parent)
    : QDialog(parent), categories_(categoryChoices(source.result)), questions_(source.result.taken()),
      existingItems_(existingItems), sheetHeader_(source.result.sheetHeader), reading_(reading)
{
    setWindowTitle("Import Questions");
    setMinimumSize(560, 460);

    fileEdit = new QLineEdit(source.path, this);
    formatEdit = new QLineEdit(formatText(source.result), this);
    for (QLineEdit* edit : {fileEdit, formatEdit})
        edit->setReadOnly(true);
    fileEdit->setAccessibleName("File");
    formatEdit->setAccessibleName("Format");
    auto* head = new QFormLayout;
    head->addRow(buddyLabel("File:", fileEdit, this), fileEdit);
    head->addRow(buddyLabel("Format:", formatEdit, this), formatEdit);
    encodingBox = new QComboBox(this);
    encodingBox->setAccessibleName("Encoding");
    encodingBox->addItem("As recognised");
    encodingBox->addItems(offeredEncodings());
    // Index 0 is As recognised, so an offered encoding sits at its list position plus one; an
    // encoding not offered gives indexOf -1 and so index 0.
    encodingBox->setCurrentIndex(reading.encoding.isEmpty() ? 0
                                                            : int(offeredEncodings().indexOf(reading.encoding)) + 1);
    readAgainButton = new QPushButton("Read A&gain", this);
    columnsButton = new QPushButton("C&olumns...", this);
    // The Columns button appears only when the reader returned a sheet header.
    columnsButton->setVisible(!sheetHeader_.isEmpty());
    auto* readRow = new QHBoxLayout;
    readRow->addWidget(encodingBox, 1);
    readRow->addWidget(readAgainButton);
    readRow->addWidget(columnsButton);
    head->addRow(buddyLabel("&Encoding:", encodingBox, this), readRow);

    categoryList = new QTreeWidget(this);
    categoryList->setAccessibleName("Categories");
    categoryList->setRootIsDecorated(false);
    categoryList->setHeaderLabels({"Category", "Questions", "Section"});
    categoryList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    categoryList->header()->setStretchLastSection(false);
    for (const CategoryChoice& c : categories_)
        new QTreeWidgetItem(categoryList, {c.name, QString::number(c.questions), sectionText(c.section)});
    sectionBox = new QComboBox(this);
    sectionBox->setAccessibleName("Section of the category");
    sectionBox->addItem(sectionText(0));
    for (int s = 1; s <= SectionCount; ++s)
        sectionBox->addItem(sectionText(s));

    skippedList = new QListWidget(this);
    skippedList->setAccessibleName("Skipped records");
    // Each skipped record shows its line, the quoted words when there are any, and the reason;
    // remarks follow after all skipped records.
    for (const SourceRemark& r : source.result.skipped)
        skippedList->addItem(QString("Line %1 skipped%2: %3")
                                 .arg(r.line)
                                 .arg(r.words.isEmpty() ? QString() : QString(" (\"%1\")").arg(r.words), r.text));
    for (const SourceRemark& r : source.result.remarks)
        skippedList->addItem(QString("Line %1, note: %2").arg(r.line).arg(r.text));
    // With neither skipped records nor remarks, one line says so instead of leaving the list
    // empty.
    if (skippedList->count() == 0)
        skippedList->addItem("Nothing was skipped.");

    addButton = new QRadioButton(QString("&Add to my questions (%1 now)").arg(existingItems_), this);
    replaceButton = new QRadioButton("&Replace my questions", this);
    newExamButton = new QRadioButton("As a new e&xam, each category a section", this);
    addButton->setChecked(true);
    titleEdit = new QLineEdit(QFileInfo(source.path).completeBaseName(), this);
    titleEdit->setAccessibleName("Title of the new exam");
    passBox = new QSpinBox(this);
    passBox->setRange(1, 100);
    passBox->setValue(70);
    passBox->setSuffix(" %");
    passBox->setAccessibleName("Pass mark of the new exam, per cent");
    minutesBox = new QSpinBox(this);
    minutesBox->setRange(1, MaxExamMinutes);
    // The minutes start at one per question, kept within 1..MaxExamMinutes: 40 questions give 40,
    // and 0 questions give 1.
    minutesBox->setValue(std::clamp(questions_, 1, MaxExamMinutes));
    minutesBox->setAccessibleName("Minutes of the new exam");
    // The editor inside is what takes the focus, and what a screen reader names.
    for (QSpinBox* box : {passBox, minutesBox})
        box->findChild<QLineEdit*>()->setAccessibleName(box->accessibleName());
    auto* how = new QGroupBox("Import", this);
    auto* howLayout = new QVBoxLayout(how);
    howLayout->addWidget(addButton);
    howLayout->addWidget(replaceButton);
    howLayout->addWidget(newExamButton);
    auto* examRow = new QHBoxLayout;
    examRow->addWidget(buddyLabel("&Title:", titleEdit, this));
    examRow->addWidget(titleEdit, 1);
    examRow->addWidget(buddyLabel("&Pass mark:", passBox, this));
    examRow->addWidget(passBox);
    examRow->addWidget(buddyLabel("&Minutes:", minutesBox, this));
    examRow->addWidget(minutesBox);
    howLayout->addLayout(examRow);
    for (const CategoryCount& c : source.result.categories)
        categoryPaths_.push_back(c.category);
    // Needs categoryPaths_ filled first; examSectionOf_ must exist before the rows are selected
    // and showSections() reads it.
    computeExamSections();
    sectionNameEdit = new QLineEdit(this);
    sectionNameEdit->setAccessibleName("Name of the category's section in the new exam");

    hintLabel = new QLabel(this);
    hintLabel->setTextFormat(Qt::PlainText);
    hintLabel->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(this);
    importButton = buttons->addButton("&Import", QDialogButtonBox::AcceptRole);
    cancelButton = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    importButton->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(
        buddyLabel(QString("&Categories (%1):").arg(countOf(questions_, "question")), categoryList, this));
    layout->addWidget(categoryList, 2);
    auto* sectionRow = new QHBoxLayout;
    sectionBoxLabel_ = buddyLabel("&Section of the category:", sectionBox, this);
    sectionNameLabel_ = buddyLabel("Section &name:", sectionNameEdit, this);
    sectionRow->addWidget(sectionBoxLabel_);
    sectionRow->addWidget(sectionBox, 1);
    sectionRow->addWidget(sectionNameLabel_);
    sectionRow->addWidget(sectionNameEdit, 1);
    layout->addLayout(sectionRow);
    layout->addWidget(buddyLabel("S&kipped and remarks:", skippedList, this));
    layout->addWidget(skippedList, 1);
    layout->addWidget(how);
    layout->addWidget(hintLabel);
    layout->addWidget(buttons);

    connect(categoryList, &QTreeWidget::currentItemChanged, this, guarded([this] { showCategorySection(); }));
    // activated is emitted only by the user's choice, so setting the box from
    // showCategorySection() never writes a section back.
    connect(sectionBox, &QComboBox::activated, this, guarded([this](int index) { chooseSection(index); }));
    connect(replaceButton, &QRadioButton::toggled, this, guarded([this] { updateState(); }));
    connect(newExamButton, &QRadioButton::toggled, this, guarded([this] { showSections(); }));
    // textEdited, unlike textChanged, is not emitted by setText() in showCategorySection(), so
    // showing a name does not store it.
    connect(sectionNameEdit, &QLineEdit::textEdited, this, guarded([this](const QString& name) { nameSection(name); }));
    connect(titleEdit, &QLineEdit::textChanged, this, guarded([this] { updateState(); }));
    connect(importButton, &QPushButton::clicked, this, guarded([this] { confirm(); }));
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(encodingBox, &QComboBox::currentIndexChanged, this, guarded([this] { updateState(); }));
    connect(readAgainButton, &QPushButton::clicked, this, guarded([this] { readInEncoding(); }));
    connect(columnsButton, &QPushButton::clicked, this, guarded([this] { chooseColumns(); }));

    // Connected first, so selecting the first row fills the section controls for it.
    if (!categories_.empty())
        categoryList->setCurrentItem(categoryList->topLevelItem(0));
    // Sets which section controls show and what the third column holds for the starting mode, then
    // the hint and buttons.
    showSections();
    categoryList->setFocus();
}

ImportChoice ImportDialog::choice() const
{
    ImportChoice c;
    // Every category goes in, with 0 for any left without a section.
    for (const CategoryChoice& category : categories_)
        c.sections.insert(category.name, category.section);
    c.replace = replaceButton->isChecked();
    if (newExamButton->isChecked())
        c.newExam = NewExamChoice{titleEdit->text().trimmed(), examNames_, passBox->value(), minutesBox->value()};
    return c;
}

void ImportDialog::computeExamSections()
{
    // Section numbers count from 1, so each is looked up at s - 1.
    const ExamSections sections = examSections(categoryPaths_, examNames_);
    examSectionOf_.clear();
    for (const int s : sections.sections)
        examSectionOf_ << sections.names.value(s - 1);
}

void ImportDialog::nameSection(const QString& name)
{
    // Typing applies to the current row's category; with no current row nothing is stored.
    const int row = categoryList->indexOfTopLevelItem(categoryList->currentItem());
    if (row < 0)
        return;
    // The name is keyed by category name; every row's column is then refreshed, not just this one,
    // as the sections are derived again from all the names.
    examNames_[categories_[size_t(row)].name] = name;
    computeExamSections();
    for (int r = 0; r < categoryList->topLevelItemCount(); ++r)
        categoryList->topLevelItem(r)->setText(2, examSectionOf_.value(r));
    updateState();
}

void ImportDialog::showSections()
{
    const bool newExam = newExamButton->isChecked();
    // A new exam names its sections; the user's set chooses among the six.
    for (QWidget* w : std::initializer_list<QWidget*>{sectionBoxLabel_, sectionBox})
        w->setVisible(!newExam);
    for (QWidget* w : std::initializer_list<QWidget*>{sectionNameLabel_, sectionNameEdit})
        w->setVisible(newExam);
    // Column 2 shows the derived section name for a new exam and the chosen section otherwise.
    for (int row = 0; row < categoryList->topLevelItemCount(); ++row)
        categoryList->topLevelItem(row)->setText(2, newExam ? examSectionOf_.value(row)
                                                            : sectionText(categories_[size_t(row)].section));
    showCategorySection();
    updateState();
}

void ImportDialog::showCategorySection()
{
    const int row = categoryList->indexOfTopLevelItem(categoryList->currentItem());
    sectionBox->setEnabled(row >= 0);
    sectionBox->setCurrentIndex(row >= 0 ? categories_[row].section : 0);
    sectionNameEdit->setEnabled(row >= 0);
    // value(-1) gives an empty string, so with no current row the name field is cleared.
    sectionNameEdit->setText(examSectionOf_.value(row));
}

void ImportDialog::chooseSection(int boxIndex)
{
    const int row = categoryList->indexOfTopLevelItem(categoryList->currentItem());
    if (row < 0)
        return;
    // The box index is stored as the section number unchanged, which holds because sectionBox
    // lists (none) and then sections 1 to SectionCount in order.
    categories_[row].section = boxIndex;
    categoryList->currentItem()->setText(2, sectionText(boxIndex));
    updateState();
}

void ImportDialog::updateState()
{
    // open quotes each category still without a section; adding and replacing need it empty.
    QStringList open;
    for (const CategoryChoice& c : categories_)
        if (c.section == 0)
            open << "\"" + c.name + "\"";
    const bool newExam = newExamButton->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{titleEdit, passBox, minutesBox})
        w->setEnabled(newExam);
    // Distinct names count the new exam's sections: categories named A, A and B make 2.
    const int sections = int(QSet<QString>(examSectionOf_.begin(), examSectionOf_.end()).size());
    QString hint;
    // The first hint that applies is shown: no question, then the new exam's title and its section
    // limit, then categories without a section, then the outcome.
    if (questions_ == 0)
        hint = "No question of this file can be imported.";
    else if (newExam && titleEdit->text().trimmed().isEmpty())
        hint = "Give the new exam a title.";
    else if (newExam && sections > MaxExamSections)
        hint =
            QString("The file has %1 categories; an exam has at most %2 sections.").arg(sections).arg(MaxExamSections);
    else if (newExam)
        hint = QString("%1 will be a new exam of %2, played from now on.")
                   .arg(countOf(questions_, "question"))
                   .arg(countOf(sections, "section"));
    else if (!open.isEmpty())
        hint = QString("Choose a section for %1.").arg(open.join(", "));
    else if (replaceButton->isChecked())
        hint = QString("%1 will replace your %2.").arg(countOf(questions_, "question")).arg(existingItems_);
    else
        hint = QString("%1 will be added to your %2.").arg(countOf(questions_, "question")).arg(existingItems_);
    hintLabel->setText(hint);
    // A new exam needs a title and at most MaxExamSections sections; adding or replacing needs
    // every category placed; a file with no questions allows neither.
    const bool examSound = !titleEdit->text().trimmed().isEmpty() && sections <= MaxExamSections;
    importButton->setEnabled(questions_ > 0 && (newExam ? examSound : open.isEmpty()));
    // Read Again is offered only when the chosen encoding differs from the one this reading used;
    // As recognised is the empty string on both sides.
    readAgainButton->setEnabled(encodingChosen() != reading_.encoding);
}

void ImportDialog::confirm()
{
    // Only replacing a set that has items asks first; any answer but OK leaves the dialog open.
    if (replaceButton->isChecked() && existingItems_ > 0 &&
        messageBox(MsgKind::Warning,
                   QString("This will erase all %1 items of your question set and put the %2 imported ones in "
                           "their place!\rAre you sure?")
                       .arg(existingItems_)
                       .arg(questions_),
                   MsgButtons::OKCancel, this, "Warning") != MsgButton::OK)
        return;
    accept();
}

QString ImportDialog::encodingChosen() const
{
    // As recognised, at index 0, comes back as the empty string, the same form reading_.encoding
    // uses for it.
    return encodingBox->currentIndex() > 0 ? encodingBox->currentText() : QString();
}

void ImportDialog::readInEncoding()
{
    reading_.encoding = encodingChosen();
    readAgain_ = true;
    accept();
}

void ImportDialog::chooseColumns()
{
    // Starts from the current column choice; rejecting it leaves this dialog open and unchanged.
    CsvColumnsDialog columns(sheetHeader_, reading_.csvColumns, this);
    if (showModal(&columns) != ModalResult::OK)
        return;
    reading_.csvColumns = columns.choice();
    readAgain_ = true;
    accept();
}
