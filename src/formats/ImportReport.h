#pragma once

#include "formats/ImportedQuestion.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A record of the source, named by its line, with what the import made of it.
struct SourceRemark {
    int line = 0;
    QString text;
    QString words; // the first words of a skipped question, so that it can be found
};

// The first few words of a text, on one line, "..." where it goes on.
QString firstWords(const QString& text);

// The questions taken in one category.
struct CategoryCount {
    QStringList category;
    QString name; // as categoryName gives it
    int questions = 0;
};

// Hands a question taken on, rather than keeping it; answers why it cannot be taken after all, or an
// empty text when it is.
using QuestionReceiver = std::function<QString(ImportedQuestion&& question)>;

// What reading one source gave: the questions taken, the records skipped with their reasons, and
// remarks on questions taken with something left behind (a third picture, ...).
struct ImportResult {
    QString format;   // "GIFT", "Moodle XML", ...
    QString encoding; // "UTF-8", "Windows-1252", ... for the text formats
    QStringList sheetHeader; // a CSV sheet's header row, for choosing its columns
    // The questions taken, unless the receiver has them.
    std::vector<ImportedQuestion> questions;
    std::vector<SourceRemark> skipped;
    std::vector<SourceRemark> remarks;
    // The questions taken per category, in the order first met, and whether any has a picture; kept
    // either way, so that a result whose questions went to a receiver still tells what it held.
    std::vector<CategoryCount> categories;
    bool withPictures = false;
    QuestionReceiver receiver;

    // Checks the question against the store's rules and takes it, or names it as skipped.
    void take(ImportedQuestion question);
    void skip(int line, const QString& reason, const QString& words = QString())
    {
        skipped.push_back({line, reason, firstWords(words)});
    }
    void remark(int line, const QString& text) { remarks.push_back({line, text, QString()}); }
    int taken() const;

private:
    void count(const QStringList& category, bool pictures);
};

// "a multichoice", "an essay": the word after the article it takes.
QString withArticle(const QString& word);
// "1 question", "3 questions".
QString countOf(qsizetype n, const QString& noun);
// Where a skipped record is, for a report: "line 3" or "line 3, \"First words...\"".
QString placeOf(const SourceRemark& remark);

// Sorts remarks by their line, those of one line kept in the order made.
void sortByLine(std::vector<SourceRemark>& remarks);

// The name a category goes by in the report and in a section choice: its parts joined by "/".
// A question without one is in "(no category)".
QString categoryName(const QStringList& category);
// Whether two category paths are the same; readers hand on copies of one list, and those are told
// apart without comparing their texts.
bool sameCategory(const QStringList& a, const QStringList& b);

// The report as lines of text: the format, how many were taken per category, and every skipped
// record and remark with its line.
QStringList reportLines(const ImportResult& result);
