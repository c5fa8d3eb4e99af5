/*
 * Keeps the questions table and its data source, checks each record just before it is posted, and
 * keeps the sampler window's captions, status panels and buttons in step with the table's state
 * and current record. The constructor binds the table to the session and the user's set file and
 * installs the check. editQuestionsOf only switches the file name, so the table's next open()
 * reads the new file. Both handlers return at once until SamplerForm is set, so the window must be
 * handed over before its table opens.
 */
#include "sampler/Rep1Unit.h"

#include "platform/Folders.h"
#include "platform/Handlers.h"
#include "platform/ShadowLabel.h"
#include "sampler/ItemCheck.h"
#include "sampler/ItemChoices.h"
#include "sampler/SamplerUnit.h"
#include "store/CurrentExam.h"
#include "store/Error.h"
#include "store/ExamFile.h"
#include "store/Fields.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

TDM::TDM(Session& session, QObject* parent) : QObject(parent)
{
    dtUserSet.setSession(&session);
    dtUserSet.setTableName(tableFile(userSetTableDef().fileName));
    dsUserSet.setDataSet(&dtUserSet);
    dsUserSet.setAutoEdit(true);
    // Nothing reaches the file that the rest of the program could not use, however it is stored.
    dtUserSet.setBeforePost([this] {
        // The window first copies its kind and key controls into the record, so the check below
        // judges the fields as they will be stored; an exception from writeKind or from the check
        // leaves this hook with its message.
        if (SamplerForm)
            SamplerForm->writeKind();
        const QString problem = itemProblem(dtUserSet);
        if (!problem.isEmpty())
            throw VeldraError(problem);
    });
    connect(&dsUserSet, &DataSource::stateChange, this, guarded([this] { dsUserSetStateChange(); }));
    connect(&dsUserSet, &DataSource::dataChange, this,
            guarded([this](const QString& fieldName) { dsUserSetDataChange(fieldName); }));
}

void TDM::editQuestionsOf(const CurrentExam& exam)
{
    const QString file = tableFile(exam.shipped ? userSetTableDef().fileName : exam.questionsFile);
    // Asking for the file already set keeps the table open and on its record; otherwise it is
    // closed here and opens on the new file at its next open().
    if (dtUserSet.tableName() == file)
        return;
    dtUserSet.close();
    dtUserSet.setTableName(file);
}

void TDM::deleteExamQuestion()
{
    // The id is taken while the record is still current, since closing the table leaves no record
    // to read it from.
    const qint64 id = dtUserSet.fieldByName(QStringLiteral("Q_ID")).asInteger();
    // The table lets go of the file while both files change together.
    dtUserSet.close();
    // Both the exam's questions file and its history file are handed over with the id, so the
    // removal covers the two together.
    removeExamQuestion(tableFile(currentExam().questionsFile), tableFile(currentExam().historyFile), id);
    dtUserSet.open();
    // The question after it now holds its id; the last one's place is the new last.
    if (!dtUserSet.isEmpty() && !dtUserSet.findKey(id))
        dtUserSet.last();
}

void TDM::dsUserSetStateChange()
{
    TSamplerForm* f = SamplerForm;
    // Before a window is attached there is nothing to update.
    if (!f)
        return;
    switch (dtUserSet.state()) {
    // Save and Cancel go off while browsing; they are on only in Edit and Insert, which also makes
    // Esc do nothing while browsing.
    case TableState::Browse:
        f->BitBtn1->setEnabled(false);
        f->BitBtn2->setEnabled(false);
        f->setPanelText(2, QStringLiteral("  Browsing"));
        break;
    case TableState::Edit:
        f->setPanelText(2, QStringLiteral(" Edit Item"));
        f->fcLabel4->setText(QStringLiteral("Edit Item"));
        f->BitBtn1->setEnabled(true);
        f->BitBtn2->setEnabled(true);
        f->setPanelText(3, QStringLiteral(" Modified"));
        break;
    case TableState::Insert:
        f->fcLabel4->setText(QStringLiteral("Add new item"));
        f->setPanelText(2, QStringLiteral(" Add new item"));
        f->BitBtn1->setEnabled(true);
        f->BitBtn2->setEnabled(true);
        f->setPanelText(3, QStringLiteral(" Modified"));
        // A first item has no previous one to take its section from: it starts in the first.
        if (f->selectedSection() < 0)
            f->selectSection(0);
        // The new record is filled from the window's type and section controls once the first
        // section has been chosen above, so a first item gets row 0's section.
        f->presetNewItem();
        break;
    case TableState::Inactive:
        break;
    }
}

void TDM::dsUserSetDataChange(const QString&)
{
    TSamplerForm* f = SamplerForm;
    // A closed table has no record to show, so the captions are left as they are.
    if (!f || !dtUserSet.active())
        return;
    if (dtUserSet.state() == TableState::Browse) {
        const qint64 id = dtUserSet.fieldByName(QStringLiteral("Q_ID")).asInteger();
        f->fcLabel4->setText(QStringLiteral("Item ID: %1").arg(id));
        f->setPanelText(0, QStringLiteral(" Item ID: %1").arg(id));
        f->setPanelText(1, QStringLiteral(" Items: %1").arg(dtUserSet.recordCount()));
        // The stored section number is turned into a list row; the list is filled with signals
        // blocked, so showing it does not start an edit.
        f->selectSection(sectionRowFor(dtUserSet.fieldByName(QStringLiteral("Q_SECT")).asInteger()));
        f->showStoredKind();
    }
    // Gives an empty text when the set has no such column or no records, so exhibitNamesText gets
    // empty names and reading a field of an empty set is avoided.
    const auto exhibit = [this](const char* field) {
        const std::optional<Field> f = dtUserSet.findField(QLatin1String(field));
        return f && !dtUserSet.isEmpty() ? f->asString() : QString();
    };
    // A record being inserted has no exhibits yet, and an empty text hides the exhibits row.
    f->showExhibitNames(dtUserSet.state() == TableState::Insert ? QString()
                                                                : exhibitNamesText(exhibit("PICT1"), exhibit("PICT2")));
    // A first item being added already counts: its window shows "Add new item", not an empty set.
    if (dtUserSet.isEmpty() && dtUserSet.state() != TableState::Insert) {
        // Edit and Delete go off here; the next EnableActions(true) turns them on again, and
        // restoreCommands repeats this check after that.
        f->EditAct->setEnabled(false);
        f->DelAct->setEnabled(false);
        f->fcLabel4->setText(QStringLiteral("The question set is empty"));
        f->setPanelText(0, QStringLiteral(" Empty"));
    }
}
