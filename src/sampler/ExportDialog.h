#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;
class QRadioButton;

// "Export Questions": the format to write and whether all items go or only the one shown.
class ExportDialog : public QDialog {
    Q_OBJECT

public:
    // itemCount: the items of the set; selected: the text of the item shown, empty when none is.
    ExportDialog(int itemCount, const QString& selected, QWidget* parent = nullptr);

    QString format() const; // an option of exportFormatOptions()
    bool selectedOnly() const;

    QComboBox* formatBox = nullptr;
    QRadioButton* allButton = nullptr;
    QRadioButton* selectedButton = nullptr;
    QPushButton* exportButton = nullptr;
    QPushButton* cancelButton = nullptr;
};
