// How long one item with the longest texts the program takes (64 kB question, 8 kB answers and
// explanation) needs to be laid out, when it is shown and when the window is resized.
#include "exam/LPositionsUnit.h"
#include "exam/TestForm.h"
#include "fixtures/ProgramUnderTest.h"
#include "store/FieldRules.h"

#include <QAction>
#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

ProgramUnderTest* program = nullptr;

// Words and a paragraph break now and then, as a long question would have them, to the byte limit.
QString longText(int bytes)
{
    static const QStringList words{"server",     "the",     "configuration", "of",    "a",
                                   "replicated", "volume",  "and",           "its",   "quota",
                                   "is",         "checked", "before",        "every", "restart"};
    QString text;
    for (int i = 0; text.size() < bytes; ++i)
        text += words[i % words.size()] + (i % 97 == 96 ? "\n\n" : " ");
    text.truncate(bytes);
    return text;
}

// Question 1 is written in words; question 2 is one unbroken run of letters, the worst case for wrapping.
void showQuestion(int id)
{
    Table& set = windows().TestForm->session.dtCurrentSet;
    for (set.first(); set.fieldByName("Q_OR_NUMBER").asInteger() != id; set.next()) {
    }
}

void LayoutLongestItem(benchmark::State& state)
{
    showQuestion(int(state.range(0)));
    for (auto _ : state)
        LayoutItem(*windows().TestForm);
}

void ResizeWithLongestItem(benchmark::State& state)
{
    showQuestion(int(state.range(0)));
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        windows().TestForm->resize(wide ? 1200 : 900, 700);
        QApplication::processEvents();
    }
}

} // namespace

BENCHMARK(LayoutLongestItem)->Unit(benchmark::kMillisecond)->ArgName("question")->Arg(1)->Arg(2);
BENCHMARK(ResizeWithLongestItem)->Unit(benchmark::kMillisecond)->ArgName("question")->Arg(1)->Arg(2);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestQuestion words;
    words.id = 1;
    words.text = longText(MaxQuestionTextBytes);
    words.answers = QStringList(6, longText(MaxAnswerTextBytes));
    words.explanation = longText(MaxExplanationBytes);
    TestQuestion run = words;
    run.id = 2;
    run.text = QString(MaxQuestionTextBytes, 'x');
    run.answers = QStringList(6, QString(MaxAnswerTextBytes, 'y'));
    run.explanation = QString(MaxExplanationBytes, 'z');
    ProgramUnderTest under({words, run});
    program = &under;
    program->showExamWindow();
    program->start(windows().TestForm->Action[0]);
    if (windows().TestForm->session.ItemCount != 2)
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
