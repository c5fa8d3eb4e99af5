#pragma once

#include "formats/ImportedQuestion.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// The section (1 to 6) a category is preset to by its name, 0 when none: its last part is a section's
// name, "Section N", or starts with a number 1 to 6 ("3", "3. Managing ...").
int presetSection(const QStringList& category);

// The practice exam (1 to 7 for A to G) that a part of the category names ("Practice Exam B", "Exam B"),
// 0 when none does.
int presetExam(const QStringList& category);

// The section of a category: the section chosen for it (by its full name as the report gives it, or
// by its last part), else the one its name presets, else the default (0 for none).
int sectionOf(const QStringList& category, const QHash<QString, int>& chosen, int defaultSection);

// The section of every category, in order, as sectionOf gives it. Categories left without a section
// are named in unmapped, and get 0.
struct SectionAssignment {
    std::vector<int> sections;
    QStringList unmapped;
};
SectionAssignment assignSections(const std::vector<QStringList>& categories, const QHash<QString, int>& chosen,
                                 int defaultSection);

// The sections of an exam made from a file: each category a section of its own, in order of first
// appearance, named as renamed says (by the category's full name or its last part) or after its last
// part; categories that end with the same name, told apart without regard to case, are one section.
// sections gives each category's section from 1, names each section's name.
struct ExamSections {
    std::vector<int> sections;
    QStringList names;
};
ExamSections examSections(const std::vector<QStringList>& categories, const QHash<QString, QString>& renamed);

// The category a question of the bank goes into, so that the section and the practice exam come back
// from its name: {"Practice Exam B", "Connectivity"}, or the section's name alone for exam 0.
QStringList bankCategory(int exam, int section);
