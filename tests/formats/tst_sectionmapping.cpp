/*
 * Checks how a question's category path gives a section from 1 to 6 and an exam from 1 to 7, with
 * 0 meaning none. presetSection reads only the last part of the path, presetExam looks at every
 * part, and assignSections joins those presets with chosen mappings and a fallback section. The
 * last test feeds every category that bankCategory builds back through both presets, so building
 * and reading categories must stay in step.
 */
#include "formats/SectionMapping.h"

#include <QtTest>

class TestSectionMapping : public QObject {
    Q_OBJECT

private slots:
    void presetByName_data();
    void presetByName();
    void examByName_data();
    void examByName();
    void chosenDefaultAndUnmapped();
    void bankCategoriesComeBack();
};

void TestSectionMapping::presetByName_data()
{
    QTest::addColumn<QStringList>("category");
    QTest::addColumn<int>("section");

    QTest::newRow("section name") << QStringList{"Planning"} << 1;
    // Case is ignored and runs of spaces, including leading and trailing ones, are folded, so this
    // still matches the name that gives section 5.
    QTest::newRow("name in other case and spacing") << QStringList{"  monitoring and   OPTIMIZATION "} << 5;
    QTest::newRow("last part counts") << QStringList{"Networks", "Connectivity"} << 4;
    // Only the last part is read: Connectivity gives 4 as a last part, but followed by Routing the
    // result is 0.
    QTest::newRow("only the last part counts") << QStringList{"Connectivity", "Routing"} << 0;
    QTest::newRow("Section N") << QStringList{"Section 3"} << 3;
    QTest::newRow("section N in lower case") << QStringList{"section6"} << 6;
    // A single leading digit from 1 to 6 counts when a dot or the end follows it; "3 Networking",
    // "3D", "3.5", two digits and 7 all give 0.
    QTest::newRow("leading number") << QStringList{"2. Installing things"} << 2;
    QTest::newRow("number alone") << QStringList{"6"} << 6;
    QTest::newRow("number out of range") << QStringList{"7 Wonders"} << 0;
    QTest::newRow("two digits") << QStringList{"12 Angry Men"} << 0;
    QTest::newRow("decimal") << QStringList{"3.5 questions"} << 0;
    QTest::newRow("number starting a word") << QStringList{"3D modelling"} << 0;
    QTest::newRow("number and a space") << QStringList{"3 Networking"} << 0;
    // "Section N" may be followed by more words, but not by ".M", and N must also lie from 1 to 6.
    QTest::newRow("Section N with more words") << QStringList{"Section 4: Connectivity"} << 4;
    QTest::newRow("Section N.M") << QStringList{"Section 4.2"} << 0;
    QTest::newRow("number and dot alone") << QStringList{"5."} << 5;
    QTest::newRow("Section 0") << QStringList{"Section 0"} << 0;
    // An empty path has no last part and gives 0.
    QTest::newRow("none") << QStringList{} << 0;
    QTest::newRow("other name") << QStringList{"Routing"} << 0;
}

void TestSectionMapping::presetByName()
{
    QFETCH(QStringList, category);
    QFETCH(int, section);
    QCOMPARE(presetSection(category), section);
}

void TestSectionMapping::examByName_data()
{
    QTest::addColumn<QStringList>("category");
    QTest::addColumn<int>("exam");

    // Unlike sections, an exam name may be in any part of the path, with or without "Practice",
    // but it must be the whole part, so "Exam A review" gives 0.
    QTest::newRow("Practice Exam A") << QStringList{"Practice Exam A", "Planning"} << 1;
    QTest::newRow("Exam G") << QStringList{"Exam G"} << 7;
    QTest::newRow("lower case, any part") << QStringList{"Course", "practice exam c", "x"} << 3;
    // Letters A to G give 1 to 7, so H is out of range.
    QTest::newRow("beyond G") << QStringList{"Exam H"} << 0;
    QTest::newRow("more words") << QStringList{"Exam A review"} << 0;
    QTest::newRow("none") << QStringList{"Planning"} << 0;
}

void TestSectionMapping::examByName()
{
    QFETCH(QStringList, category);
    QFETCH(int, exam);
    QCOMPARE(presetExam(category), exam);
}

void TestSectionMapping::chosenDefaultAndUnmapped()
{
    const std::vector<QStringList> qs{{"Course", "Routing"}, {"Other", "Routing"}, {"Planning"},
                                      {"Wiring"},           {},                   {"Course", "Planning"}};

    // The full name wins over the last part; a choice wins over the name's preset.
    const QHash<QString, int> chosen{{"Course/Routing", 2}, {"Routing", 3}, {"Course/Planning", 6}};
    // With fallback 0: Course/Routing matches its full path, 2; Other/Routing falls back to its
    // last part, 3; Planning keeps its preset 1; Wiring and the empty path get 0 and are listed as
    // unmapped, the empty one as "(no category)"; Course/Planning's choice of 6 beats its preset
    // of 1.
    SectionAssignment a = assignSections(qs, chosen, 0);
    QCOMPARE(a.sections, (std::vector<int>{2, 3, 1, 0, 0, 6}));
    QCOMPARE(a.unmapped, (QStringList{"Wiring", "(no category)"}));

    // A nonzero fallback goes to both unmatched categories, so none is reported unmapped.
    a = assignSections(qs, chosen, 5);
    QCOMPARE(a.sections, (std::vector<int>{2, 3, 1, 5, 5, 6}));
    QCOMPARE(a.unmapped, QStringList());
}

void TestSectionMapping::bankCategoriesComeBack()
{
    // Exam 0 is included, so the round trip also covers categories that carry no exam.
    for (int exam = 0; exam <= 7; ++exam)
        for (int section = 1; section <= 6; ++section) {
            const QStringList category = bankCategory(exam, section);
            QCOMPARE(presetSection(category), section);
            QCOMPARE(presetExam(category), exam);
        }
}

QTEST_GUILESS_MAIN(TestSectionMapping)
#include "tst_sectionmapping.moc"
