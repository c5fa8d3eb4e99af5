#pragma once

#include "store/ItemKey.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class ExamSession;
class QPrinter;
class QWidget;

// An item of the graded exam that goes on the study sheet: one missed or marked.
struct StudyItem {
    int item = 0; // its place in the exam, from 1
    int section = 0;
    bool correct = false;
    bool marked = false;
    QString question;
    std::array<QString, 6> answers;
    std::array<bool, 6> key{};
    std::array<bool, 6> chosen{};
    std::array<QString, 6> feedback; // on each answer, printed under it
    // An item of another kind than choice: its key and the candidate's response (null for a choice item).
    std::shared_ptr<const ItemKey> kindKey;
    QString response;
    QString explanation;
    QString note;
    std::vector<QImage> exhibits; // printed under the question, which may only refer to them
    QStringList exhibitProblems;  // why an exhibit is not printed
};

// "Item 4, Planning: answered incorrectly, marked"
QString studyItemHeading(const StudyItem& item);
// The question, why an exhibit is missing, the answers (a and b always, c to f when not empty) with
// the key and the candidate's choice named in words, each followed by its feedback where it has some
// (for an item of another kind: the candidate's answer, for matching each pair as matched, and the key
// in words), the explanation and the note, as the sheet's
// paragraphs; an empty one parts the question from the answers.
QStringList studyItemText(const StudyItem& item);
// "Page 1 of 3"
QString pageNumberText(int page, int pages);

// The study sheet of a graded exam: every missed and every marked item, on as many A4 pages as they
// need, each page with the exam's title band and a footer that numbers it.
class StudySheet {
public:
    QString examLine;      // product and exam title
    QString candidateLine; // name, date graded and score
    std::vector<StudyItem> items;

    // The report's own page settings: A4, 6.35 mm margins, document name "Study Sheet".
    static void preparePrinter(QPrinter& printer);
    // Draws every page on a printer already prepared; gives how many there are.
    int render(QPrinter& printer) const;
};

// The graded exam's missed and marked items, printed through the print dialog over parent; says so
// instead when there are none.
void printStudySheet(ExamSession& session, QWidget* parent);
