/*
 * Checks placeNotes, which takes an old bank, the ids of its noted questions and a new bank, and
 * returns moves from old id to new id plus the ids it could not place. Each data row builds both
 * banks from plain texts numbered from 1, runs placeNotes once, and compares the moves as
 * "old>new" strings and the unplaced ids, both in the order placeNotes gives them. The rows expect
 * a move only where a note's text points to one question of the new bank: unchanged, shifted or
 * swapped texts move, while corrected, removed or ambiguous duplicated ones stay unplaced. No two
 * moves may land on the same new question.
 */
#include "fixtures/BankNotes.h"
#include "shell/NotePlacement.h"

#include <QtTest>

using Ids = QList<qint64>;

// Which question of a new bank each note of the old one belongs to.
class TestNotePlacement : public QObject {
    Q_OBJECT

private slots:
    void placesOnlyWhatIsCertain_data();
    void placesOnlyWhatIsCertain();
};

namespace {

// Questions numbered 1, 2, 3, ... with these texts.
std::vector<QuestionIdentity> bank(const QStringList& texts)
{
    // Ids are given in list order starting at 1, so in {"a", "b"} "a" is question 1 and "b"
    // question 2; each text is stored as UTF-8 bytes.
    std::vector<QuestionIdentity> questions;
    for (const QString& text : texts)
        questions.push_back({qint64(questions.size()) + 1, text.toUtf8()});
    return questions;
}

} // namespace

void TestNotePlacement::placesOnlyWhatIsCertain_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<Ids>("noted");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("placed"); // "old>new"
    QTest::addColumn<Ids>("unplaced");
    const QStringList abcd{"a", "b", "c", "d"};
    QTest::newRow("unchanged") << abcd << Ids{2, 4} << abcd << QStringList{"2>2", "4>4"} << Ids{};
    QTest::newRow("questions added") << abcd << Ids{2, 4} << QStringList{"a", "b", "c", "d", "e"}
                                     << QStringList{"2>2", "4>4"} << Ids{};
    // A "z" put in front shifts every text one place, so note 2 ("b") goes to 3 and note 4 ("d")
    // to 5.
    QTest::newRow("renumbered") << abcd << Ids{2, 4} << QStringList{"z", "a", "b", "c", "d"}
                                << QStringList{"2>3", "4>5"} << Ids{};
    QTest::newRow("swapped") << abcd << Ids{1, 2} << QStringList{"b", "a", "c", "d"} << QStringList{"1>2", "2>1"}
                             << Ids{};
    // "d" is gone, so note 4 has nowhere to go and is the only unplaced id.
    QTest::newRow("question removed") << abcd << Ids{2, 4} << QStringList{"a", "b", "c"} << QStringList{"2>2"}
                                      << Ids{4};
    // Never by its number alone: the question at that number may be another one.
    QTest::newRow("text corrected") << abcd << Ids{2, 4} << QStringList{"a", "b (corrected)", "c", "d"}
                                    << QStringList{"4>4"} << Ids{2};
    // The question that moves onto a noted one's number brings its own note; the other is not written over it.
    QTest::newRow("removed one's number taken by the next")
        << abcd << Ids{2, 3} << QStringList{"a", "c", "d"} << QStringList{"3>2"} << Ids{2};
    // As the expected moves show, the new bank lacks q5 and has q10 changed: note 6 slides onto 5
    // and note 20 onto 19, while notes 5 and 10 are left unplaced.
    QTest::newRow("removed, renumbered and corrected together")
        << numberedTexts(20) << Ids{5, 6, 10, 20} << numberedTexts(20, {5}, {10}) << QStringList{"6>5", "20>19"}
        << Ids{5, 10};
    // "b" now sits at 3 and at 4, neither at its old number 2, so the note could belong to either
    // and stays unplaced.
    QTest::newRow("text twice in the new bank, moved")
        << abcd << Ids{2} << QStringList{"x", "a", "b", "b", "c", "d"} << QStringList{} << Ids{2};
    // One copy of "b" is still at 2, which settles it, so the note stays on 2.
    QTest::newRow("text twice in the new bank, same number")
        << abcd << Ids{2} << QStringList{"a", "b", "b", "c", "d"} << QStringList{"2>2"} << Ids{};
    // The new bank's only "b" could be either old "b" (2 or 3), so note 3 is not placed.
    QTest::newRow("text twice in the old bank, moved")
        << QStringList{"a", "b", "b"} << Ids{3} << QStringList{"b"} << QStringList{} << Ids{3};
    // Both old "b" questions are noted but only one "b" remains at 2: note 2 keeps its number and
    // note 3 is left out rather than joining it.
    QTest::newRow("text twice in the old bank, both noted, one left")
        << QStringList{"a", "b", "b"} << Ids{2, 3} << QStringList{"a", "b"} << QStringList{"2>2"} << Ids{3};
    QTest::newRow("every question new") << abcd << Ids{1, 2, 3, 4} << QStringList{"e", "f"} << QStringList{}
                                        << Ids{1, 2, 3, 4};
    // With nothing noted, nothing is placed or unplaced, even though most questions are gone.
    QTest::newRow("no notes") << abcd << Ids{} << QStringList{"b"} << QStringList{} << Ids{};
}

void TestNotePlacement::placesOnlyWhatIsCertain()
{
    QFETCH(QStringList, before);
    QFETCH(Ids, noted);
    QFETCH(QStringList, after);
    QFETCH(QStringList, placed);
    QFETCH(Ids, unplaced);
    // The noted ids are handed over as a range built from the list.
    const NotePlacement placement = placeNotes(bank(before), {noted.begin(), noted.end()}, bank(after));
    QStringList moves;
    QSet<qint64> targets;
    // The expected strings fix the order of the moves as well as their content.
    for (const NotePlacement::Move& move : placement.placed) {
        moves << QString("%1>%2").arg(move.from).arg(move.to);
        targets.insert(move.to);
    }
    QCOMPARE(moves, placed);
    QCOMPARE(Ids(placement.unplaced.begin(), placement.unplaced.end()), unplaced);
    // targets is a set of new ids, so if two moves shared a target, the set would hold fewer
    // entries than there are moves.
    QCOMPARE(targets.size(), moves.size()); // never two notes on one question
}

QTEST_GUILESS_MAIN(TestNotePlacement)
#include "tst_noteplacement.moc"
