/*
 * Packs each added question's texts as UTF-8 into large shared byte chunks, keeping per question
 * only an Entry: its chunk, start and each text's length, plus its keys, category index and a
 * range in one shared picture list. add encodes and records; at rebuilds a Question whose texts
 * are views into those chunks; categoryIndex gives each distinct category one index, in the order
 * first met.
 */
#include "formats/TakenQuestions.h"

#include "formats/ImportReport.h"

#include <QStringEncoder>

#include <algorithm>

namespace {

// 4 << 20 is 4,194,304 bytes, the least a new chunk reserves; a question needing more gets a chunk
// of its own size.
constexpr qsizetype ChunkBytes = 4 << 20;

} // namespace

void TakenQuestions::add(const ImportedQuestion& question)
{
    std::array<QStringView, TextCount> texts;
    texts[QuestionText] = question.text;
    texts[ExplanationText] = question.explanation;
    // Answers past MaxAnswers are dropped, and feedback counts only up to the number of answers,
    // so no feedback fills a slot whose answer is empty.
    for (int n = 0; n < MaxAnswers && n < question.answers.size(); ++n)
        texts[FirstAnswerText + size_t(n)] = question.answers[n];
    for (int n = 0; n < MaxAnswers && n < question.feedback.size() && n < question.answers.size(); ++n)
        texts[FirstFeedbackText + size_t(n)] = question.feedback[n];
    withFeedback_ = withFeedback_ || question.hasFeedback();
    // Both outlive the texts' encoding below.
    const QString kind = itemKindName(question.key.kind);
    const QString key = keyText(question.key);
    texts[KindText] = kind;
    texts[KeyText] = key;
    withKinds_ = withKinds_ || question.key.kind != ItemKind::Choice;
    // Stateless: a text that ends in half a surrogate pair must not hand it on to the next text.
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    qsizetype room = 0;
    // requiredSpace gives the most bytes a text can take, so room may exceed what is written; the
    // chunk is cut back to the real end below.
    for (QStringView text : texts)
        room += utf8.requiredSpace(text.size());
    // A new chunk starts when the last one has less spare capacity than room, so the resize below
    // fits in the capacity reserved for it.
    if (chunks_.empty() || chunks_.back().capacity() - chunks_.back().size() < room) {
        chunks_.emplace_back();
        chunks_.back().reserve(std::max(room, ChunkBytes));
    }
    QByteArray& chunk = chunks_.back();
    Entry entry;
    // Texts are written back to back from start; the lengths alone mark where each ends, which is
    // how at() walks them.
    entry.chunk = quint32(chunks_.size() - 1);
    entry.start = quint32(chunk.size());
    chunk.resize(chunk.size() + room);
    char* const begin = chunk.data() + entry.start;
    char* end = begin;
    for (int n = 0; n < TextCount; ++n) {
        char* const from = end;
        end = utf8.appendToBuffer(end, texts[n]);
        entry.lengths[n] = quint32(end - from);
    }
    chunk.resize(entry.start + (end - begin));
    entry.keys = question.keys;
    entry.multiple = question.multiple;
    entry.category = categoryIndex(question.category);
    entry.line = question.line;
    entry.firstPicture = quint32(pictures_.size());
    entry.pictureCount = quint8(question.pictures.size());
    entry.onlySecondExhibit = question.onlySecondExhibit;
    pictures_.insert(pictures_.end(), question.pictures.begin(), question.pictures.end());
    entries_.push_back(entry);
}

TakenQuestions::Question TakenQuestions::at(size_t index) const
{
    const Entry& entry = entries_.at(index);
    Question q;
    const char* text = chunks_[entry.chunk].constData() + entry.start;
    for (int n = 0; n < TextCount; ++n) {
        q.texts[n] = QByteArrayView(text, entry.lengths[n]);
        text += entry.lengths[n];
    }
    q.keys = entry.keys;
    q.multiple = entry.multiple;
    q.category = entry.category;
    q.line = entry.line;
    const auto first = pictures_.begin() + entry.firstPicture;
    q.pictures.assign(first, first + entry.pictureCount);
    q.onlySecondExhibit = entry.onlySecondExhibit;
    return q;
}

int TakenQuestions::categoryIndex(const QStringList& category)
{
    // Questions come category by category as a rule: the last one met is looked at first.
    const auto found = std::find_if(categories_.rbegin(), categories_.rend(),
                                    [&](const QStringList& c) { return sameCategory(c, category); });
    if (found != categories_.rend())
        return int(categories_.rend() - found - 1);
    categories_.push_back(category);
    return int(categories_.size() - 1);
}
