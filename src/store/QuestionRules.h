#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// What a question must be as a whole, beyond the values of its single fields (FieldRules): the bank
// compiler holds every question to these rules when it builds a bank, and the program holds the bank
// to them again when it opens one, so that a bank from another tool cannot slip past them.

constexpr int MaxAnswers = 6;
constexpr int MinAnswers = 2;

// A control character in a text is a slip of its source (a NUL shows as nothing and cuts some texts
// short); tabs and line breaks are the only ones a text may hold. Empty when the text has none.
QString controlCharacterProblem(const QString& text);
// Whether a text in UTF-8, as the bank's file holds it, has a control character that
// controlCharacterProblem names: every byte below 0x80 there is the character itself.
bool holdsUtf8ControlCharacter(QByteArrayView utf8);

// An answer of nothing but blanks is no answer: it cannot be told from an empty slot.
bool isBlankAnswer(const QString& text);
// The same for an answer in UTF-8, as the bank's file holds it; only text past the ASCII blanks is decoded.
bool isBlankUtf8Answer(QByteArrayView utf8);

// Fewer than two answers that are not blank.
QString answerCountProblem(const QStringList& answers);

// Keys on blank answers among those given, each with the index of its answer: a key no candidate
// can choose.
struct KeyProblem {
    int answer;
    QString message;
};
std::vector<KeyProblem> blankKeyProblems(const QStringList& answers, const std::array<bool, MaxAnswers>& keys);

// A single-response question without exactly one key, a multiple-response one without any.
QString keyCountProblem(const std::array<bool, MaxAnswers>& keys, bool multiple);

// One question of the bank as stored; answers holds Q1 to Q6, keys A1 to A6, feedback F1 to F6 (none
// where the bank has no feedback), kind and key Q_KIND and Q_KEY (empty for a choice item).
struct StoredQuestion {
    QString text;
    QString explanation;
    QString sim;
    QString pict1;
    QString pict2;
    bool multiple = false;
    QStringList answers;
    std::array<bool, MaxAnswers> keys{};
    QStringList feedback;
    QString kind;
    QString key;
};

// A rule one stored question breaks, under the stored field it concerns ("Q1 to Q6" and "A1 to A6"
// for the answers and the key as a whole).
struct QuestionProblem {
    QString field;
    QString message;
};
// What is wrong with an item of another kind than choice: an unknown kind, a key that is none of its
// kind or unsound (keyProblem), answers or keys of a choice item beside it. Empty when it is sound.
QString otherKindProblem(const StoredQuestion& question);

// Every rule above, and the exhibit names', for one question of the bank. The note (U_MEMO) is the
// user's own text, written by the program, and is held to none of them.
std::vector<QuestionProblem> storedQuestionProblems(const StoredQuestion& question);
