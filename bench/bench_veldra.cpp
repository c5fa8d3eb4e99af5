// `make bench`: how long building an exam set, moving between items and starting the program take,
// each beside its floor (what the same work costs at the least) measured in the same run, so that
// the ratios hold however busy the machine is.
#include "BenchBank.h"
#include "BenchImport.h"
#include "BenchProgram.h"
#include "ExamFigure.h"
#include "FirstOpening.h"
#include "GradingFigure.h"
#include "Measure.h"
#include "StudyFigure.h"

#include "exam/TestForm.h"
#include "platform/ClickLabel.h"
#include "platform/Folders.h"
#include "platform/ProductName.h"
#include "shell/MainUnit.h"
#include "shell/ProgramIcon.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

constexpr int Repeats = 3;

// prepare_<n>: "All Questions" (or a random exam of `random` questions) beside SQLite's own copy.
void prepareFigures(const QString& folder, const QString& name, int random, std::vector<Figure>& cpu,
                    std::vector<Figure>& wall)
{
    BenchProgram program(folder);
    program.showExamWindow();
    FigureRuns runs;
    for (int r = 0; r < Repeats; ++r) {
        const Timing t = random ? program.startRandom(random) : program.startAllQuestions();
        program.closeExam();
        const Timing f = measure([&] { sqliteCopy(folder, random); });
        runs.add(t, f);
    }
    runs.report(name, cpu, wall);
}

// The floor of laying out an item: the same texts set on plain word-wrapped labels.
class PlainLabels {
public:
    PlainLabels()
    {
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        for (int i = 0; i < 7; ++i) {
            labels_[i] = new QLabel(content);
            labels_[i]->setWordWrap(true);
            labels_[i]->setTextFormat(Qt::PlainText);
            layout->addWidget(labels_[i]);
        }
        area_.setWidget(content);
        area_.setWidgetResizable(true);
        area_.resize(1000, 600);
        area_.show();
        QApplication::processEvents();
    }
    void show(const QStringList& texts)
    {
        for (int i = 0; i < 7; ++i)
            labels_[i]->setText(texts.value(i));
        QApplication::processEvents();
    }

private:
    QScrollArea area_;
    QLabel* labels_[7] = {};
};

void nextItemFigure(const QString& folder, int items, std::vector<Figure>& cpu, std::vector<Figure>& wall)
{
    std::vector<QStringList> shown;
    std::vector<double> cpuRuns, wallRuns;
    {
        BenchProgram program(folder);
        program.showExamWindow();
        program.startAllQuestions();
        for (int i = 1; i < items; ++i) {
            const Timing t = measure([] {
                windows().TestForm->NextButtonClick();
                QApplication::processEvents();
            });
            cpuRuns.push_back(t.cpuMs);
            wallRuns.push_back(t.wallMs);
            QStringList texts{windows().TestForm->QText->text()};
            for (ClickLabel* a : windows().TestForm->ALabel)
                texts << a->text();
            shown.push_back(texts);
        }
        program.closeExam();
    }
    std::vector<double> cpuFloors, wallFloors;
    PlainLabels plain;
    for (const QStringList& texts : shown) {
        const Timing f = measure([&] { plain.show(texts); });
        cpuFloors.push_back(f.cpuMs);
        wallFloors.push_back(f.wallMs);
    }
    cpu.push_back({"next_item", median(cpuRuns), "ms", median(cpuFloors)});
    wall.push_back({"next_item", median(wallRuns), "ms", median(wallFloors)});
}

// Start-up and peak memory are measured in child processes, each started afresh.
void childFigures(const QString& bank100k, std::vector<Figure>& cpu, std::vector<Figure>& wall,
                  std::vector<Figure>& memory)
{
    std::vector<double> cpuRuns, wallRuns, cpuFloors, wallFloors, peaks, peakFloors;
    for (int r = 0; r < 5; ++r) {
        const ChildRun run = runChild({"startup"});
        const ChildRun floor = runChild({"button"});
        cpuRuns.push_back(run.cpuMs);
        wallRuns.push_back(run.wallMs);
        peaks.push_back(run.peakKb);
        cpuFloors.push_back(floor.cpuMs);
        wallFloors.push_back(floor.wallMs);
        peakFloors.push_back(floor.peakKb);
    }
    cpu.push_back({"startup", median(cpuRuns), "ms", median(cpuFloors)});
    wall.push_back({"startup", median(wallRuns), "ms", median(wallFloors)});
    memory.push_back({"startup_peak", median(peaks) / 1024, "MB", median(peakFloors) / 1024});
    const ChildRun prepare = runChild({"prepare", bank100k});
    const ChildRun floor = runChild({"prepare-floor", bank100k});
    memory.push_back({"prepare_100k_peak", prepare.peakKb / 1024, "MB", floor.peakKb / 1024});
}

// import_<format>_100k: a generated file of 100,000 questions imported into an empty user set, beside
// reading its bytes and inserting the same rows from memory; and the import's memory peak above the
// peak of a process that imports one question, against the file's size. bankc_<format>_100k: the same
// file made into a bank by bankc, beside the same floor, and its peak likewise.
void importFigures(const QString& format, std::vector<Figure>& cpu, std::vector<Figure>& wall,
                   std::vector<Figure>& memory)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(format == "gift"  ? "questions.gift"
                                         : format == "csv" ? "questions.csv"
                                                           : "questions.xml");
    runChild({"questions", format, file});
    const ChildRun run = runChild({"import", folder.path(), file});
    const ChildRun idle = runChild({"import-idle", folder.path()});
    const double sizeMb = QFileInfo(file).size() / (1024.0 * 1024.0);
    const QString name = QString("import_%1_100k").arg(format);
    memory.push_back({name + "_peak", (run.peakKb - idle.peakKb) / 1024, "MB", sizeMb});

    const ChildRun bankc = runChild({"bankc", folder.path(), file});
    const ChildRun bankcIdle = runChild({"bankc-idle", folder.path()});
    memory.push_back({"bankc_" + format + "_100k_peak", (bankc.peakKb - bankcIdle.peakKb) / 1024, "MB", sizeMb});

    const std::vector<ImportedQuestion> rows = questionsOf(file);
    FigureRuns runs, bankcRuns;
    for (int r = 0; r < Repeats; ++r) {
        int stored = 0;
        const Timing t = measure([&] { stored = importIntoUserSet(folder.path(), file); });
        if (stored != int(rows.size()))
            throw std::runtime_error("the import stored " + std::to_string(stored) + " questions");
        const Timing f = measure([&] { importFloor(folder.path(), file, rows); });
        const Timing b = measure([&] { importIntoBank(folder.path(), file); });
        const int written = bankQuestionCount(folder.path());
        if (written != int(rows.size()))
            throw std::runtime_error("bankc wrote " + std::to_string(written) + " questions");
        runs.add(t, f);
        bankcRuns.add(b, f);
    }
    runs.report(name, cpu, wall);
    bankcRuns.report("bankc_" + format + "_100k", cpu, wall);
}

// What a child run does; it ends the process as soon as its work is on screen.
int childMain(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString mode = argv[2];
    if (mode == "button") {
        QPushButton button("OK");
        button.show();
        QApplication::processEvents();
    } else if (mode == "startup") {
        QApplication::setApplicationName(QString::fromLatin1(ProductName));
        setProgramFolder(QStringLiteral(VELDRA_BIN_DIR));
        // As the program sets it, so that start-up counts the icon's look-up too.
        QApplication::setWindowIcon(programIcon(programFolder()));
        // The process ends by _Exit below, as before: the figure is the start, not the release.
        const ProgramWindows* windows = new ProgramWindows;
        windows->MainForm->show();
        QApplication::processEvents();
    } else if (mode == "prepare" || mode == "prepare-floor") {
        BenchProgram program(argv[3]);
        program.showExamWindow();
        if (mode == "prepare")
            program.startAllQuestions();
        else
            sqliteCopy(argv[3]);
        reportPeak();
        std::fflush(nullptr);
        std::_Exit(0);
    } else if (mode == "first-exam" && argc >= 4) {
        firstExamChild(argv[3]);
    } else if (mode == "first-history" && argc >= 4) {
        firstHistoryChild(argv[3]);
    } else if (mode == "questions" && argc >= 5) {
        generateQuestionFile(argv[4], argv[3], 100000);
    } else if (mode == "import" && argc >= 5) {
        importIntoUserSet(argv[3], argv[4]);
    } else if (mode == "bankc" && argc >= 5) {
        importIntoBank(argv[3], argv[4]);
    } else if (mode == "bankc-idle") {
        const QString one = QDir(argv[3]).filePath("one.gift");
        generateQuestionFile(one, "gift", 1);
        importIntoBank(argv[3], one);
    } else if (mode == "import-idle") {
        // The same work with one question: what the process holds before any import's size counts.
        const QString one = QDir(argv[3]).filePath("one.gift");
        generateQuestionFile(one, "gift", 1);
        importIntoUserSet(argv[3], one);
    } else if (mode == "bank" && argc >= 5) {
        // For profiling one figure on its own: `bench_veldra --child bank FOLDER COUNT`.
        generateBank(argv[3], QByteArray(argv[4]).toInt());
    } else if (mode == "history" && argc >= 4) {
        // And the history of the study figures over it: `bench_veldra --child history FOLDER`.
        writeBenchHistory(argv[3]);
    } else {
        return 2;
    }
    reportPeak();
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && QByteArray(argv[1]) == "--child")
        return childMain(argc, argv);

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // `bench_veldra NAME...` measures only the figures named.
    const QStringList only = QApplication::arguments().mid(1);
    const auto wanted = [&](const QString& name) { return only.isEmpty() || only.contains(name); };
    std::vector<Figure> cpu, wall, memory;
    try {
        for (const char* format : {"gift", "moodlexml", "csv"})
            if (wanted(QString("import_%1_100k").arg(format)) || wanted(QString("bankc_%1_100k").arg(format)))
                importFigures(format, cpu, wall, memory);
        QTemporaryDir bank100k, bank10k, items;
        std::printf("Making the banks...\n");
        std::fflush(stdout);
        generateBank(bank100k.path(), 100000);
        generateBank(bank10k.path(), 10000);
        // About 2 kB an item: a longer question and six answers.
        generateBank(items.path(), 300, TextSizes{1300, 60, 300});

        std::printf("Measuring...\n");
        std::fflush(stdout);
        if (wanted("prepare_100k"))
            prepareFigures(bank100k.path(), "prepare_100k", 0, cpu, wall);
        if (wanted("prepare_10k"))
            prepareFigures(bank10k.path(), "prepare_10k", 0, cpu, wall);
        if (wanted("random_1000_of_100k"))
            prepareFigures(bank100k.path(), "random_1000_of_100k", 1000, cpu, wall);
        if (wanted("next_item"))
            nextItemFigure(items.path(), 250, cpu, wall);
        if (wanted("grading_100k_answers"))
            gradingFigure(items.path(), cpu, wall);
        if (wanted("score_history_100k_answers") || wanted("due_list_100k_answers"))
            studyFigures(items.path(), cpu, wall);
        if (wanted("first_dialog_100k") || wanted("first_dialog_new_100k") || wanted("first_prepare_100k") ||
            wanted("first_history_100k") || wanted("first_history_new_100k"))
            firstOpeningFigures(bank100k.path(), "100k", cpu, wall);
        if (wanted("first_history_1m")) {
            QTemporaryDir bank1m;
            largeBankHistoryFigure(bank1m.path(), cpu, wall);
        }
        if (wanted("open_exam_100k"))
            examOpeningFigure(bank100k.path(), cpu, wall);
        if (wanted("startup"))
            childFigures(bank100k.path(), cpu, wall, memory);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_veldra: %s\n", e.what());
        return 1;
    }
    printTable("Wall-clock time (median of the runs; disturbed by whatever else the machine runs):", wall);
    for (const Figure& m : memory)
        cpu.push_back(m);
    printTable("CPU time of the process (median of the runs) and peak resident memory (one child process each):", cpu);
    std::printf("Goals: import_*_100k within 2x of its floor; import_*_100k_peak (MB above a process that imports one "
                "question, against the file's size in MB) under 3x, and the same for bankc_*; first_dialog_100k within 0.5x, first_prepare_100k "
                "within 1.3x, first_history_100k and first_history_1m within 2x, open_exam_100k within 1.3x.\n");
    return 0;
}
