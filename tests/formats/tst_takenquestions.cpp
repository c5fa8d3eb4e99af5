/*
 * Checks that TakenQuestions gives back each added ImportedQuestion through at(). Text,
 * explanation, answers and feedback come back as one row of UTF-8 texts, and each question's
 * category is an index into a list kept in first-seen order. Keys, the multiple flag, line and
 * pictures come back alongside. withFeedback and withKinds report whether any added question had
 * feedback or an item kind other than the default. The second test stores many megabytes of text
 * and reads each piece back whole.
 */
#include "formats/TakenQuestions.h"

#include <QtTest>

namespace {

// Sets only these three fields and leaves the rest at their defaults.
ImportedQuestion question(const QString& text, const QStringList& answers, const QStringList& category)
{
    ImportedQuestion q;
    q.text = text;
    q.answers = answers;
    q.category = category;
    return q;
}

// Decodes every stored text of a question in order, so a whole question compares as one list.
QStringList texts(const TakenQuestions::Question& q)
{
    QStringList all;
    for (QByteArrayView text : q.texts)
        all << QString::fromUtf8(text);
    return all;
}

} // namespace

class TestTakenQuestions : public QObject {
    Q_OBJECT

private slots:
    void givesBackWhatItTook();
    void textsPastOneChunk();
};

void TestTakenQuestions::givesBackWhatItTook()
{
    TakenQuestions taken;
    taken.add(question("Zeroth", {"a", "b"}, {"Net"}));
    // A question without feedback leaves withFeedback false; the object is then replaced by a
    // fresh one, so the checks below start empty.
    QVERIFY(!taken.withFeedback());
    taken = TakenQuestions();
    ImportedQuestion first =
        question(QString::fromUtf8("R\xc3\xa9seau \xf0\x9f\x98\x80 & <b>"), {"a", "", "c"}, {"Net"});
    first.explanation = "Because\nof lines.";
    first.keys = {false, true, true, false, false, false};
    first.multiple = true;
    first.line = 7;
    first.pictures = {{"one.png", "1"}, {"two.png", "22"}};
    // Only the first and third answers get feedback, so the second feedback slot comes back as an
    // empty text.
    first.feedback = QStringList{"No \xe2\x80\x94 a.", QString(), "Yes, c."};
    taken.add(first);
    QVERIFY(taken.withFeedback());
    ImportedQuestion second = question("Second", {"x", "y", "z", "u", "v", "w"}, {"Top", "Disks"});
    second.keys[5] = true;
    second.line = 12;
    taken.add(second);
    // A category met before keeps its place rather than being listed twice.
    taken.add(question("Third", {"p", "q"}, {"Net"}));

    QCOMPARE(taken.size(), size_t(3));
    QCOMPARE(taken.categories(), (std::vector<QStringList>{{"Net"}, {"Top", "Disks"}}));
    const TakenQuestions::Question a = taken.at(0);
    // The sixteen texts are laid out as text, explanation, six answer slots and six feedback
    // slots, with unused slots empty.
    QCOMPARE(texts(a), (QStringList{first.text, first.explanation, "a", "", "c", "", "", "", first.feedback[0], "",
                                    "Yes, c.", "", "", "", "", ""}));
    QCOMPARE(a.keys, first.keys);
    QVERIFY(a.multiple);
    // Net was the first category added, so its index is 0. Top/Disks came second, giving 1, and
    // the third question reuses 0.
    QCOMPARE(a.category, 0);
    QCOMPARE(a.line, 7);
    QCOMPARE(a.pictures.size(), size_t(2));
    QCOMPARE(a.pictures[1].name, QString("two.png"));
    QCOMPARE(a.pictures[1].bytes, QByteArray("22"));
    const TakenQuestions::Question b = taken.at(1);
    QCOMPARE(texts(b), (QStringList{"Second", "", "x", "y", "z", "u", "v", "w", "", "", "", "", "", "", "", ""}));
    QCOMPARE(b.keys[5], true);
    QVERIFY(!b.multiple);
    QCOMPARE(b.category, 1);
    QVERIFY(b.pictures.empty());
    QCOMPARE(taken.at(2).category, 0);
    QCOMPARE(texts(taken.at(2))[0], QString("Third"));

    // Half a surrogate pair ending one text stays in it, whatever becomes of it there.
    taken.add(question(QString("Broken ") + QChar(0xD83D), {QString("next"), "b"}, {"Net"}));
    const QStringList broken = texts(taken.at(3));
    QVERIFY(broken[0].startsWith("Broken "));
    // Index 2 is the first answer, which the broken text must not run into.
    QCOMPARE(broken[2], QString("next"));

    // An item of another kind keeps its kind and key, and no answers.
    QVERIFY(!taken.withKinds());
    ImportedQuestion steps = question("Steps", {}, {"Net"});
    steps.key.kind = ItemKind::Ordering;
    steps.key.order = {"plan", "build"};
    taken.add(steps);
    QVERIFY(taken.withKinds());
    const QStringList ordered = texts(taken.at(4));
    // Kind and key are the last two texts, starting at KindText: the kind as its lower-case name
    // and the key in keyText's form.
    QCOMPARE(ordered.mid(int(TakenQuestions::KindText)), (QStringList{"ordering", keyText(steps.key)}));
    QCOMPARE(ordered.mid(int(TakenQuestions::FirstAnswerText), MaxAnswers), QStringList(MaxAnswers, QString()));
}

void TestTakenQuestions::textsPastOneChunk()
{
    // Texts of many megabytes in all, a few of them larger than anything a question holds: each still
    // reads back whole, wherever the texts before it ended.
    TakenQuestions taken;
    QStringList written;
    for (int n = 0; n < 120; ++n) {
        // Most texts hold 60000 + n copies of one of three two-byte letters, followed by n. At n =
        // 39, 79 and 119, the text holds 5 << 20 letters instead, which is about 10 MB in UTF-8.
        const QString text = QString(n % 40 == 39 ? 5 << 20 : 60000 + n, QChar(u'\u00e9' + n % 3)) + QString::number(n);
        written << text;
        taken.add(question(text, {QString::number(n), "b"}, {}));
    }
    for (int n = 0; n < 120; ++n) {
        const TakenQuestions::Question q = taken.at(size_t(n));
        // The first answer is checked as well, so wherever a large text ends, the next text must
        // still read back as its own number.
        QCOMPARE(QString::fromUtf8(q.texts[0]), written[n]);
        QCOMPARE(QString::fromUtf8(q.texts[2]), QString::number(n));
    }
}

QTEST_APPLESS_MAIN(TestTakenQuestions)
#include "tst_takenquestions.moc"
