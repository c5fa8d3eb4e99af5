#pragma once

#include "formats/ImportReport.h"
#include "formats/ImportSource.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Session;
class Table;

// The open dialog's filter, in the form of Dialogs.h: every format the import reads, one entry for all
// of them, and any file (the format is recognised from the content, whatever the name).
QString importFileFilter();

// Reads the file for the import dialog and recognises its format from the content (ImportSource.h: the
// questions whose pictures are no pictures are skipped), or reads it as the user chose: in an encoding,
// or as a sheet of chosen columns. Throws VeldraError naming the file and why it cannot be imported.
// progress(taken) is asked along the way, when given; when it answers false the reading stops and
// the result is none.
std::optional<ImportSource> readImportFile(const QString& path, const std::function<bool(int taken)>& progress = {},
                                           const ReadingChoices& choices = {});

// The category of every question as the dialog lists them, in the order first met, each with its
// number of questions and the section (1 to 6) its name presets, 0 for none.
struct CategoryChoice {
    QString name;
    int questions = 0;
    int section = 0;
};
std::vector<CategoryChoice> categoryChoices(const ImportResult& result);

// An exam of its own made of the file: each category a section (ExamSections), scored out of 1000.
struct NewExamChoice {
    QString title;
    QHash<QString, QString> sectionNames; // category name -> its section's, where the user named it
    int passPercent = 70;
    int minutes = 1;
};

// How the user chose to import.
struct ImportChoice {
    QHash<QString, int> sections;         // category name -> section 1 to 6; every category has one
    bool replace = false;                 // the user's questions are replaced, else added to
    std::optional<NewExamChoice> newExam; // neither: the questions become a new exam
};

// Stores the source's questions into the open user set: one transaction, all or nothing; new ids
// follow the highest id there is (or start at 1 when replacing). Pictures go into pictureFolder (made
// when missing) under names no file there has, the records naming them relative to the table's folder
// as "<folder name>/<file>"; a picture that many questions share is written once, and they all name it. progress(done,
// total) is asked along the way; when it answers false the import stops, the set stays as it was and no picture of it
// stays behind, and the result is none. Throws VeldraError (the set as it was) when something cannot be written.
std::optional<int> storeImported(Table& userSet, const ImportSource& source, const ImportChoice& choice,
                                 const QString& pictureFolder,
                                 const std::function<bool(int done, int total)>& progress);

// The file a new exam of this title is written to in the folder: the title with what no file name may
// hold replaced, and " 2", " 3", ... added when an exam file of that name is there already.
QString newExamFile(const QString& folder, const QString& title);

// Writes the source's questions as a new exam file at path (NewExamFile.h), spread over its seven
// practice exams. Throws VeldraError naming what is wrong (more than 30 categories, a title that cannot
// be a name) or what could not be written; nothing is left at path then.
void storeAsNewExam(const QString& path, const ImportSource& source, const NewExamChoice& exam, Session& session);
