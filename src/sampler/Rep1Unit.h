#pragma once

#include "store/DataSource.h"
#include "store/Table.h"

#include <QObject>

class Session;
class TSamplerForm;

// The data module: the sampler's user question set, opened through the program's one session.
// Its two handlers keep the sampler window in step with the table's state and current record, once
// the window is made and handed to it.
class TDM : public QObject {
    Q_OBJECT

public:
    explicit TDM(Session& session, QObject* parent = nullptr);

    Table dtUserSet;
    DataSource dsUserSet; // automatic edit: typing into a bound control starts an edit
    TSamplerForm* SamplerForm = nullptr;

    void dsUserSetStateChange();
    void dsUserSetDataChange(const QString& fieldName);
};
