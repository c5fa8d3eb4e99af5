#pragma once

#include "formats/ImportedQuestion.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <array>
#include <vector>

// The questions an import took, kept from reading the file until they are stored: their texts as the
// store writes them (UTF-8), so that they take about the room they took in the file, and the file is
// read only once. Pictures are kept as read.
class TakenQuestions {
public:
    // A question's texts: the question, the explanation, answers 1 to 6 (empty where it has fewer), the
    // feedback on answers 1 to 6 (empty where an answer has none), the kind and key of an item that is
    // no choice item (empty for one that is).
    static constexpr size_t QuestionText = 0;
    static constexpr size_t ExplanationText = 1;
    static constexpr size_t FirstAnswerText = 2;
    static constexpr size_t FirstFeedbackText = 2 + MaxAnswers;
    static constexpr size_t KindText = 2 + 2 * MaxAnswers;
    static constexpr size_t KeyText = KindText + 1;
    static constexpr int TextCount = KeyText + 1;

    struct Question {
        std::array<QByteArrayView, TextCount> texts; // UTF-8; valid while the questions are
        std::array<bool, MaxAnswers> keys{};
        bool multiple = false;
        int category = 0; // in categories()
        int line = 0;
        std::vector<ImportedPicture> pictures;
        bool onlySecondExhibit = false;
    };

    void add(const ImportedQuestion& question);
    size_t size() const { return entries_.size(); }
    // Whether any question has feedback on an answer: a table takes the feedback fields only then.
    bool withFeedback() const { return withFeedback_; }
    // Whether any question is of another kind than choice: a table takes the kind fields only then.
    bool withKinds() const { return withKinds_; }
    Question at(size_t index) const;
    // The category of the question at index, in categories(), without the rest of it.
    int category(size_t index) const { return entries_[index].category; }
    // Every category of the questions, in the order first met.
    const std::vector<QStringList>& categories() const { return categories_; }

private:
    struct Entry {
        quint32 chunk = 0;
        quint32 start = 0;
        std::array<quint32, TextCount> lengths{};
        std::array<bool, MaxAnswers> keys{};
        bool multiple = false;
        quint8 pictureCount = 0;
        bool onlySecondExhibit = false;
        int category = 0;
        int line = 0;
        quint32 firstPicture = 0;
    };

    int categoryIndex(const QStringList& category);

    // Texts go into chunks of a few MB rather than one growing block: a block grown to the size of a
    // large file would be copied each time it grows, and held twice while it is.
    std::vector<QByteArray> chunks_;
    std::vector<Entry> entries_;
    std::vector<ImportedPicture> pictures_;
    std::vector<QStringList> categories_;
    bool withFeedback_ = false;
    bool withKinds_ = false;
};
