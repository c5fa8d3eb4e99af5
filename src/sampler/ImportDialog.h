#pragma once

#include "sampler/QuestionImport.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;

// "Import Questions": what a question file holds before anything of it is stored. It names the file
// and its format, lists every category with its number of questions and the section chosen for it,
// and every record skipped with its reason and line; the user chooses the sections left open and
// whether the questions are added to theirs, replace them (which asks first) or become an exam of their
// own, each category a section of it. Where the content
// cannot tell, the user may have the file read again: in another encoding, or a sheet by its columns.
class ImportDialog : public QDialog {
    Q_OBJECT

public:
    // existingItems: how many questions the user has now, which replacing would remove.
    // reading: how the source was read.
    ImportDialog(const ImportSource& source, int existingItems, const ReadingChoices& reading,
                 QWidget* parent = nullptr);

    ImportChoice choice() const;
    // Closed to have the file read again as readingChoices() says, not to import it.
    bool readAgain() const { return readAgain_; }
    ReadingChoices readingChoices() const { return reading_; }

    QLineEdit* fileEdit = nullptr;
    QLineEdit* formatEdit = nullptr;
    QComboBox* encodingBox = nullptr;       // the first entry: as recognised from the bytes
    QPushButton* readAgainButton = nullptr; // reads the file in the encoding chosen
    QPushButton* columnsButton = nullptr;   // a sheet's only
    QTreeWidget* categoryList = nullptr;
    QComboBox* sectionBox = nullptr; // the section of the category chosen in the list
    // A new exam's: the name of the section the chosen category becomes; the same name merges.
    QLineEdit* sectionNameEdit = nullptr;
    QListWidget* skippedList = nullptr;
    QRadioButton* addButton = nullptr;
    QRadioButton* replaceButton = nullptr;
    QRadioButton* newExamButton = nullptr; // the questions become an exam of their own
    QLineEdit* titleEdit = nullptr;        // the new exam's
    QSpinBox* passBox = nullptr;           // the new exam's pass mark, per cent
    QSpinBox* minutesBox = nullptr;        // the new exam's full sitting
    QLabel* hintLabel = nullptr;
    QPushButton* importButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    void showCategorySection();
    void chooseSection(int boxIndex);
    void updateState();
    void confirm();
    void readInEncoding();
    QString encodingChosen() const; // empty: as recognised
    void chooseColumns();

    // The section each category becomes in a new exam.
    void showSections();
    void nameSection(const QString& name);
    void computeExamSections();

    std::vector<CategoryChoice> categories_;
    QLabel* sectionBoxLabel_ = nullptr;
    QLabel* sectionNameLabel_ = nullptr;
    std::vector<QStringList> categoryPaths_;
    QHash<QString, QString> examNames_; // category name -> the name the user gave its section
    QStringList examSectionOf_;         // per category, in a new exam
    int questions_ = 0;
    int existingItems_ = 0;
    QStringList sheetHeader_;
    ReadingChoices reading_;
    bool readAgain_ = false;
};
