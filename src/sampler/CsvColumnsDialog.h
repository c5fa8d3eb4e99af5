#pragma once

#include "formats/CsvReader.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QPushButton;

// "CSV Columns": which of a sheet's columns holds the question, each answer, the correct letters, the
// explanation, the section and the exhibits, for a sheet whose header names none of them as the
// program does.
class CsvColumnsDialog : public QDialog {
    Q_OBJECT

public:
    // header: the sheet's header row; chosen: the choice so far, empty for one made from the header's names.
    CsvColumnsDialog(const QStringList& header, const CsvColumnChoice& chosen, QWidget* parent = nullptr);

    CsvColumnChoice choice() const;

    std::vector<QComboBox*> columnBoxes; // one for each of csvColumns(), in its order
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    void updateState();
};
