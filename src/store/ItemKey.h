#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The kinds of item beside the choice question, and what makes an answer to each right. A choice item
// keeps its answers in Q1 to Q6 and its key in A1 to A6; every other kind keeps its kind in Q_KIND and
// its key in Q_KEY, and leaves Q1 to Q6 and A1 to A6 empty. Files made before these kinds lack the
// two fields, and all their items are choice items.
enum class ItemKind { Choice, ShortAnswer, Numerical, Matching, Ordering };

// The kind as Q_KIND stores it: "" for a choice item, "shortanswer", "numerical", "matching", "ordering".
QString itemKindName(ItemKind kind);
// None for a name that is no kind; an empty name (or a null) is a choice item.
std::optional<ItemKind> itemKindFromName(const QString& name);
// The kind in words for a user: "Choice", "Short answer", "Numerical", "Matching", "Ordering".
QString itemKindTitle(ItemKind kind);

// A number that is right, within its tolerance either side.
struct NumericAnswer {
    double value = 0;
    double tolerance = 0;
    bool operator==(const NumericAnswer& o) const { return value == o.value && tolerance == o.tolerance; }
};

struct MatchPair {
    QString left;
    QString right;
    bool operator==(const MatchPair& o) const { return left == o.left && right == o.right; }
};

constexpr int MinPairs = 2;
constexpr int MaxPairs = 10;

struct ItemKey {
    ItemKind kind = ItemKind::Choice;
    // Short answer: the accepted answers; a '*' stands for any run of characters, "\*" for a star.
    QStringList accepted;
    bool caseSensitive = false;
    // Numerical: the accepted values.
    std::vector<NumericAnswer> values;
    // Matching: each left text with its right one, in the source's order, and right texts that match
    // no left text.
    std::vector<MatchPair> pairs;
    QStringList extraRights;
    // Ordering: the texts in their right order.
    QStringList order;

    bool operator==(const ItemKey& o) const;
    bool operator!=(const ItemKey& o) const { return !(*this == o); }
};

// The key as Q_KEY stores it (compact JSON), empty for a choice item.
QString keyText(const ItemKey& key);
// The key of a kind from its stored text; none when the text is not a key of that kind.
std::optional<ItemKey> keyFromText(ItemKind kind, const QString& text);

// What makes the key unusable ("has no accepted answer", "has 11 pairs, ..."), empty when it is sound:
// every text within an answer's limits and free of control characters, 2 to 10 pairs or texts, finite
// values and tolerances of 0 or more, no two left texts alike.
QString keyProblem(const ItemKey& key);

// The candidate's response, as the exam keeps it and the history stores it (R_CHOSEN):
// - short answer and numerical: the text typed;
// - matching: per left text, in the key's order, the index of the chosen text in matchRights() or -1,
//   joined by ','; empty when nothing is chosen;
// - ordering: the indices into the key's order, in the order the candidate put them, joined by ',';
//   empty while the candidate has not moved any.
// The right texts a left text may be matched to: every pair's right text once, then the extra ones.
QStringList matchRights(const ItemKey& key);
QString indicesText(const std::vector<int>& indices);
// The indices of a matching or ordering response; empty for any text that is not one.
std::vector<int> indicesFromText(const QString& text);

bool isAnswered(const ItemKey& key, const QString& response);
bool isRightResponse(const ItemKey& key, const QString& response, const QLocale& locale = QLocale());
// A number as a candidate types it: the locale's decimal separator or a point, an optional sign and
// exponent, blanks around it; none for anything else.
std::optional<double> typedNumber(const QString& text, const QLocale& locale = QLocale());
// Matching: how many left texts are matched rightly.
int rightMatches(const ItemKey& key, const QString& response);

// The key in words, for review and print: the accepted answers ("paris or Paris*"), the values ("3 ± 2"),
// the pairs ("left → right; ..."), the order ("1. a; 2. b; ...").
QString keyInWords(const ItemKey& key);
// The response in words: the text typed, "matched 3 of 5", or the texts in the chosen order.
QString responseInWords(const ItemKey& key, const QString& response);
