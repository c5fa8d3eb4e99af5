#pragma once

#include "store/DataSource.h"
#include "store/Table.h"

#include <QObject>

class Session;
class TSamplerForm;
struct CurrentExam;

// The data module: the questions the sampler edits (the user's question set beside the program's own
// exam, or an exam of the user's own), opened through the program's one session.
// Its two handlers keep the sampler window in step with the table's state and current record, once
// the window is made and handed to it.
class TDM : public QObject {
    Q_OBJECT

public:
    explicit TDM(Session& session, QObject* parent = nullptr);

    Table dtUserSet;
    DataSource dsUserSet; // automatic edit: typing into a bound control starts an edit
    TSamplerForm* SamplerForm = nullptr;

    // Edits the questions of this exam from its next opening.
    void editQuestionsOf(const CurrentExam& exam);
    // Deletes the question shown from an exam of the user's own, its ids closed up (removeExamQuestion).
    void deleteExamQuestion();

    void dsUserSetStateChange();
    void dsUserSetDataChange(const QString& fieldName);
};
