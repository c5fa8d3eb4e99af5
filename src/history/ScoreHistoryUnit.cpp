/*
 * The Score History dialog: the constructor builds the panes and wires the signals; load reads the
 * exam results, then their answers and the bank, into member state (missed questions, review plan,
 * readiness, chance trend, per-exam times), and fill redraws every pane from that state. results_
 * must be read before readAnswers, which matches answers against it, and fill must follow both.
 * The start buttons only record a choice (a section, questions, or the due list) and accept, for
 * the caller to read once the modal dialog returns. Deleting rereads everything from the file.
 */
#include "history/ScoreHistoryUnit.h"

#include "exam/TimeText.h"
#include "history/ColumnFit.h"
#include "history/HistoryFile.h"
#include "history/ScoreChartData.h"
#include "history/StudyData.h"
#include "history/StudyTexts.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/Handlers.h"
#include "store/CurrentExam.h"
#include "store/Error.h"
#include "store/Fields.h"
#include "store/SafeSave.h"
#include "store/Session.h"
#include "store/Table.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QScatterSeries>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Said by the chart and by the weakest-sections list alike.
const char* const NoExamsYet = "No graded exams yet";

// The caption's & mnemonic moves focus to the buddy widget.
QLabel* newBuddyLabel(const QString& caption, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

// Most missed questions listed, and practised by "Practice &these".
constexpr int MostMissedShown = 20;

// Dates under the score chart: as many as fit beside each other at the window's least width.
constexpr int ChartDates = 4;

// Names the records left out of the list, the first few with what is wrong with them.
QString refusedRecordsText(const QStringList& refused)
{
    // At most five refused records are listed: eight give five lines and "and 3 more."
    constexpr int Named = 5;
    const QString file = tableFile(currentExam().historyFile);
    QString text = refused.size() == 1
                       ? QStringLiteral("1 record of the score history \"%1\" holds a value that cannot be right and "
                                        "is not shown:")
                             .arg(file)
                       : QStringLiteral("%1 records of the score history \"%2\" hold values that cannot be right and "
                                        "are not shown:")
                             .arg(refused.size())
                             .arg(file);
    for (const QString& line : refused.mid(0, Named))
        text += QLatin1Char('\r') + line;
    if (refused.size() > Named)
        text += QStringLiteral("\rand %1 more.").arg(refused.size() - Named);
    return text;
}

} // namespace

// tables_ is kept by reference; every read and delete opens a HistoryFile on it afresh.
TScoreHistoryForm::TScoreHistoryForm(Session& tables, QWidget* parent) : QDialog(parent), tables_(tables)
{
    setWindowTitle(QStringLiteral("Score History"));
    resize(960, 720);
    setMinimumSize(640, 560);

    historyList = new QTreeWidget(this);
    historyList->setAccessibleName(QStringLiteral("Graded exams"));
    // Each row built in fillList carries the exam texts plus this last "Per item" cell, so the two
    // must keep the same columns.
    historyList->setHeaderLabels(examColumns() << "Per item");
    historyList->setRootIsDecorated(false);
    historyList->setUniformRowHeights(true);
    historyList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    historyList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Column widths come from fitColumnsToTexts in fillList rather than from stretching the last
    // one.
    historyList->header()->setStretchLastSection(false);

    scoreChart = new QChartView(this);
    scoreChart->setAccessibleName(QStringLiteral("Score over time"));
    scoreChart->setRenderHint(QPainter::Antialiasing);
    scoreChart->setMinimumHeight(200);

    // Shared setup of the read-only study lists; NoSelection since nothing is chosen from them.
    const auto newList = [this](const QString& name, const QStringList& columns) {
        auto* list = new QTreeWidget(this);
        list->setAccessibleName(name);
        list->setHeaderLabels(columns);
        list->setRootIsDecorated(false);
        list->setUniformRowHeights(true);
        list->setSelectionMode(QAbstractItemView::NoSelection);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        return list;
    };
    weakList = new QListWidget(this);
    weakList->setAccessibleName(QStringLiteral("Weakest sections"));
    missedList = newList(QStringLiteral("Most missed questions"), {"Question", "Answered", "Right", "Section", "Text"});
    slowestList = newList(QStringLiteral("Slowest items"), {"Item", "Time", "Result", "Section"});
    dueList = newList(QStringLiteral("Questions to review"), {"Question", "Section", "Recall today", "Due", "Text"});
    planList = new QListWidget(this);
    planList->setAccessibleName(QStringLiteral("Due for Review per day"));

    exportButton = new QPushButton(QStringLiteral("&Export..."), this);
    deleteButton = new QPushButton(QStringLiteral("&Delete"), this);
    drillButton = new QPushButton(QStringLiteral("&Practice weakest section"), this);
    practiseButton = new QPushButton(QStringLiteral("Practice &these"), this);
    dueButton = new QPushButton(QStringLiteral("Due for Re&view"), this);
    closeButton = new QPushButton(QStringLiteral("&Close"), this);
    // Without auto-default, a button having focus does not make Enter press it.
    for (QPushButton* b : {exportButton, deleteButton, drillButton, practiseButton, dueButton, closeButton})
        b->setAutoDefault(false);

    readinessList = new QListWidget(this);
    readinessList->setAccessibleName(QStringLiteral("Readiness"));
    // The figures' lines are longer than the column is wide.
    readinessList->setWordWrap(true);
    readinessNote = new QLabel(this);
    readinessNote->setWordWrap(true);
    readinessNote->setTextFormat(Qt::PlainText);
    dueLabel = new QLabel(this);
    dueLabel->setWordWrap(true);
    dueLabel->setTextFormat(Qt::PlainText);
    daysLeftLabel = new QLabel(this);
    daysLeftLabel->setWordWrap(true);
    daysLeftLabel->setTextFormat(Qt::PlainText);

    // Three panes the user can share out: the exams, the chart beside the readiness, and the lists
    // to study from, one at a time, each with the command that acts on it.
    auto* panes = new QSplitter(Qt::Vertical, this);
    // No pane can be dragged down to nothing.
    panes->setChildrenCollapsible(false);
    auto* exams = new QWidget(panes);
    auto* examsColumn = new QVBoxLayout(exams);
    examsColumn->setContentsMargins(0, 0, 0, 0);
    examsColumn->addWidget(newBuddyLabel(QStringLiteral("&Graded exams"), historyList, exams));
    examsColumn->addWidget(historyList);
    auto* chartRow = new QSplitter(Qt::Horizontal, panes);
    chartRow->setChildrenCollapsible(false);
    chartRow->addWidget(scoreChart);
    auto* readiness = new QWidget(chartRow);
    auto* readinessColumn = new QVBoxLayout(readiness);
    readinessColumn->setContentsMargins(0, 0, 0, 0);
    readinessColumn->addWidget(newBuddyLabel(QStringLiteral("Readi&ness"), readinessList, readiness));
    readinessColumn->addWidget(readinessList, 1);
    readinessColumn->addWidget(readinessNote);
    chartRow->addWidget(readiness);
    // The chart and the readiness column share the row's width equally.
    chartRow->setStretchFactor(0, 1);
    chartRow->setStretchFactor(1, 1);
    studyTabs = new QTabWidget(panes);
    // The tab takes the page and everything laid on it; the button is optional, and the slowest
    // items have none.
    const auto addTab = [this](const QString& caption, QWidget* list, QPushButton* button) {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->addWidget(list, 1);
        if (button) {
            auto* row = new QHBoxLayout;
            row->addWidget(button);
            row->addStretch();
            column->addLayout(row);
        }
        studyTabs->addTab(page, caption);
    };
    addTab(QStringLiteral("&Weakest sections"), weakList, drillButton);
    addTab(QStringLiteral("Most &missed questions"), missedList, practiseButton);
    addTab(QStringLiteral("S&lowest items"), slowestList, nullptr);
    // The due page is built by hand because it carries a label above its list.
    auto* duePage = new QWidget;
    auto* dueColumn = new QVBoxLayout(duePage);
    dueColumn->addWidget(dueLabel);
    dueColumn->addWidget(dueList, 1);
    auto* dueButtons = new QHBoxLayout;
    dueButtons->addWidget(dueButton);
    dueButtons->addStretch();
    dueColumn->addLayout(dueButtons);
    studyTabs->addTab(duePage, QStringLiteral("D&ue list"));
    auto* planPage = new QWidget;
    auto* planColumn = new QVBoxLayout(planPage);
    planColumn->addWidget(daysLeftLabel);
    planColumn->addWidget(planList, 1);
    studyTabs->addTab(planPage, QStringLiteral("Pl&an"));
    panes->addWidget(exams);
    panes->addWidget(chartRow);
    panes->addWidget(studyTabs);
    // The exams get two parts of the height, the chart row and the study tabs three each.
    panes->setStretchFactor(0, 2);
    panes->setStretchFactor(1, 3);
    panes->setStretchFactor(2, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panes, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(exportButton);
    buttons->addWidget(deleteButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);

    connect(historyList, &QTreeWidget::itemSelectionChanged, this, guarded([this] { enableButtons(); }));
    // The slowest items follow the current exam, not the selection, so they show even when nothing
    // is selected.
    connect(historyList, &QTreeWidget::currentItemChanged, this, guarded([this] { fillSlowest(); }));
    connect(exportButton, &QPushButton::clicked, this, guarded([this] { exportButtonClick(); }));
    connect(deleteButton, &QPushButton::clicked, this, guarded([this] { deleteButtonClick(); }));
    connect(drillButton, &QPushButton::clicked, this, guarded([this] { drillButtonClick(); }));
    connect(practiseButton, &QPushButton::clicked, this, guarded([this] { practiseButtonClick(); }));
    connect(dueButton, &QPushButton::clicked, this, guarded([this] { dueButtonClick(); }));
    // Close rejects, so the caller sees no OK and starts nothing.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

TScoreHistoryForm::~TScoreHistoryForm() = default;

void TScoreHistoryForm::load(bool drillAllowed, const QDate& examDate)
{
    // drillAllowed_ gates the three start buttons in enableButtons.
    drillAllowed_ = drillAllowed;
    examDate_ = examDate;
    // Each exam has a history of its own: the window says whose it is.
    setWindowTitle(currentExam().shipped ? QStringLiteral("Score History")
                                         : QStringLiteral("Score History \u2013 ") + currentExam().definition.title);
    // Choices from an earlier showing of the window are dropped, so only what is chosen now is
    // acted on.
    drillSection_.reset();
    practiseQuestions_.clear();
    dueChosen_ = false;
    QStringList refused;
    const HistoryFile history(tables_);
    // results_ is read first: readAnswers reads the answers of these exams and places the chance
    // trend by their record ids.
    results_ = history.read(&refused);
    const QString answersProblem = readAnswers(history);
    // The lists are filled before the warnings, so the window behind each message already shows
    // what could be read.
    fill();
    if (!refused.isEmpty())
        messageBox(MsgKind::Warning, refusedRecordsText(refused), MsgButtons::OK, this);
    if (!answersProblem.isEmpty())
        messageBox(MsgKind::Warning, answersProblem, MsgButtons::OK, this);
}

void TScoreHistoryForm::fill()
{
    fillList();
    fillChart();
    fillStandings();
    fillMissed();
    fillSlowest();
    fillStudy();
    enableButtons();
}

void TScoreHistoryForm::fillList()
{
    historyList->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(qsizetype(results_.size()));
    for (const ExamResult& r : results_) {
        // times_ is keyed by record id; an exam without kept times gets an empty "Per item" cell.
        const auto times = times_.find(r.recordId);
        const QStringList texts = examTexts(r)
                                  << (times == times_.end() ? QString() : durationText(times->second.averageSeconds()));
        auto* row = new QTreeWidgetItem(texts);
        for (int c = 3; c < texts.size(); ++c)
            row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        rows.append(row);
    }
    // Taken in by the list at once rather than one exam at a time.
    historyList->addTopLevelItems(rows);
    fitColumnsToTexts(historyList);
    // The newest exam is made current with NoUpdate, so fillSlowest has an exam to show while
    // nothing is selected and Delete stays disabled.
    if (historyList->topLevelItemCount() > 0)
        historyList->setCurrentItem(historyList->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
}

void TScoreHistoryForm::fillSlowest()
{
    slowestList->clear();
    // Row index and results_ index agree, since fillList adds one row per result in order; -1
    // means no row is current.
    const int current = historyList->indexOfTopLevelItem(historyList->currentItem());
    const auto times = current < 0 ? times_.end() : times_.find(results_[size_t(current)].recordId);
    if (times == times_.end()) {
        auto* row = new QTreeWidgetItem(
            slowestList, {current < 0 ? QString::fromUtf8(NoExamsYet) : QStringLiteral("No times kept for this exam")});
        row->setFirstColumnSpanned(true);
        return;
    }
    for (const GradedAnswer& a : times->second.slowest) {
        auto* row = new QTreeWidgetItem(slowestList);
        const QStringList texts{QString::number(a.item), durationText(a.seconds),
                                a.correct ? QStringLiteral("right") : QStringLiteral("wrong"),
                                currentSections()[a.section - 1]};
        for (int c = 0; c < texts.size(); ++c)
            row->setText(c, texts[c]);
        for (int c = 0; c < 2; ++c)
            row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Every column but the last is sized to its contents.
    for (int c = 0; c < slowestList->columnCount() - 1; ++c)
        slowestList->resizeColumnToContents(c);
}

void TScoreHistoryForm::fillChart()
{
    // A new chart is built on every fill; the one it replaces is deleted after the swap below.
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Score over time"));
    chart->legend()->setAlignment(Qt::AlignBottom);

    // Exams in their order rather than at their time: two graded in the same minute would stand on
    // one line, and a week's gap would squeeze a day's exams into one.
    const ScoreChartData data = scoreChartData(results_, ChartDates);
    // Colours apart in hue and in lightness, and each series its own marker, so that they are told
    // apart in grey and by the colour-blind.
    auto* scores = new QLineSeries;
    scores->setName(QStringLiteral("Your score"));
    scores->setPointsVisible(true);
    scores->setPen(QPen(QColor(0, 70, 160), 2));
    for (const QPointF& p : data.scores)
        scores->append(p);

    auto* drills = new QScatterSeries;
    drills->setName(QStringLiteral("Drills (a few chosen questions)"));
    drills->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    drills->setMarkerSize(9);
    drills->setColor(QColor(230, 150, 0));
    drills->setBorderColor(QColor(120, 70, 0));
    for (const QPointF& p : data.drills)
        drills->append(p);

    auto* required = new QLineSeries;
    required->setName(QString::fromUtf8(RequiredScoreName));
    QPen dashed(QColor(200, 30, 30), 2);
    dashed.setStyle(Qt::DashLine);
    required->setPen(dashed);
    required->append(data.from, requiredScore());
    required->append(data.to, requiredScore());

    // The chance to pass after each of the latest exams, on its own scale at the right.
    auto* chance = new QScatterSeries;
    chance->setName(QStringLiteral("Chance to pass (%)"));
    chance->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
    chance->setMarkerSize(10);
    chance->setColor(QColor(0, 140, 70));
    chance->setBorderColor(QColor(0, 70, 35));
    for (size_t k = 0; k < trend_.size(); ++k) {
        if (!trend_[k].chance)
            continue;
        // Each trend entry is placed by its exam's record id; x = end - place - 1 matches the
        // places scoreChartData gives, so with 5 results a match at index 1 lands at x = 3.
        // Entries whose exam is not listed are dropped.
        const auto place = std::find_if(results_.begin(), results_.end(),
                                        [&](const ExamResult& r) { return r.recordId == trend_[k].examId; });
        if (place != results_.end())
            chance->append(double(results_.end() - place - 1), *trend_[k].chance * 100);
    }

    chart->addSeries(required);
    chart->addSeries(scores);
    chart->addSeries(drills);
    chart->addSeries(chance);
    auto* time = new QCategoryAxis;
    // Each date is written at its exam's x rather than between category bounds.
    time->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    time->setRange(data.from, data.to);
    // The first category starts at the left edge of the axis, half a place before the oldest exam.
    time->setStartValue(data.from);
    for (const ChartDateLabel& d : data.dates)
        time->append(d.text, d.x);
    auto* points = new QValueAxis;
    points->setRange(0, scoreScale());
    points->setTickCount(6);
    points->setLabelFormat(QStringLiteral("%d"));
    points->setTitleText(QStringLiteral("Score"));
    auto* percent = new QValueAxis;
    percent->setRange(0, 100);
    percent->setTickCount(6);
    percent->setLabelFormat(QStringLiteral("%d %%"));
    percent->setTitleText(QStringLiteral("Chance to pass"));
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(points, Qt::AlignLeft);
    chart->addAxis(percent, Qt::AlignRight);
    // The score series share the score axis; the chance series alone is measured on the percent
    // axis at the right.
    for (QXYSeries* s : std::initializer_list<QXYSeries*>{required, scores, drills}) {
        s->attachAxis(time);
        s->attachAxis(points);
    }
    chance->attachAxis(time);
    chance->attachAxis(percent);
    // An empty series keeps no legend entry.
    if (data.drills.empty())
        chart->legend()->markers(drills).front()->setVisible(false);
    if (chance->count() == 0)
        chart->legend()->markers(chance).front()->setVisible(false);

    // The view gives up the previous chart when a new one is set, so it is deleted here once the
    // new one is in place.
    QChart* old = scoreChart->chart();
    scoreChart->setChart(chart);
    delete old;
    scoreChart->setAccessibleDescription(scoreChartDescription(results_));
}

void TScoreHistoryForm::fillStandings()
{
    weakList->clear();
    // No standings means either no exams at all or only drills, told apart by results_.
    const std::vector<SectionStanding> standings = sectionStandings(results_);
    if (standings.empty()) {
        weakList->addItem(results_.empty() ? QString::fromUtf8(NoExamsYet)
                                           : QStringLiteral("Only drills so far: a whole exam shows where you stand"));
        return;
    }
    for (const SectionStanding& s : standings) {
        // The average is shown as a whole percentage.
        const QString average = QString::number(s.average, 'f', 0);
        weakList->addItem(QStringLiteral("%1: %2 % over the last %3 %4%5")
                              .arg(currentSections()[s.section - 1], average)
                              .arg(s.exams)
                              .arg(s.exams == 1 ? QStringLiteral("exam") : QStringLiteral("exams"))
                              .arg(s.toStudy ? QStringLiteral(" (study this section)") : QString()));
    }
}

void TScoreHistoryForm::enableButtons()
{
    exportButton->setEnabled(!results_.empty());
    deleteButton->setEnabled(!historyList->selectedItems().isEmpty());
    drillButton->setEnabled(drillAllowed_ && weakestSection(results_).has_value());
    practiseButton->setEnabled(drillAllowed_ && !missed_.empty());
    // plan_ is empty when the answers could not be read, which leaves the button disabled.
    dueButton->setEnabled(drillAllowed_ && plan_ && !plan_->due.empty());
}

void TScoreHistoryForm::exportButtonClick()
{
    const QString path = saveFileDialog(QStringLiteral("CSV file|*.csv"), QStringLiteral("score-history.csv"), this);
    if (path.isEmpty())
        return;
    // Written whole or not at all: an earlier export under the same name survives a failure.
    try {
        saveFile(path, historyCsv(results_).toUtf8());
    } catch (const SaveError& e) {
        // A failed save leaves this handler as the program's own error, naming the path and the
        // cause.
        throw VeldraError(QStringLiteral("The score history could not be written to \"%1\": %2.").arg(path, e.cause()));
    }
}

void TScoreHistoryForm::deleteButtonClick()
{
    std::vector<ExamResult> chosen;
    // Selected rows are mapped back to results_ by row index and copied before the file changes.
    for (QTreeWidgetItem* row : historyList->selectedItems())
        chosen.push_back(results_[size_t(historyList->indexOfTopLevelItem(row))]);
    if (chosen.empty())
        return;
    const QString question =
        chosen.size() == 1 ? QStringLiteral("Delete the selected exam from the score history?")
                           : QStringLiteral("Delete the %1 selected exams from the score history?").arg(chosen.size());
    if (messageBox(MsgKind::Confirmation, question, MsgButtons::YesNo, this) != MsgButton::Yes)
        return;
    const HistoryFile history(tables_);
    // remove reports how many of the chosen exams were already gone from the file.
    const int missing = history.remove(chosen);
    // Results and answers are read again rather than edited in place: the missed questions, plan
    // and times all depend on which exams remain, and the file may have been changed by another
    // copy.
    results_ = history.read();
    const QString answersProblem = readAnswers(history);
    fill();
    if (!answersProblem.isEmpty())
        messageBox(MsgKind::Warning, answersProblem, MsgButtons::OK, this);
    if (missing == 0)
        return;
    QString gone;
    // All gone gives one message; otherwise, for example 1 of 3 missing reads "1 of the 3 selected
    // exams is no longer in the score history".
    if (missing == int(chosen.size()))
        gone = chosen.size() == 1 ? QStringLiteral("The selected exam is no longer in the score history")
                                  : QStringLiteral("The selected exams are no longer in the score history");
    else
        gone = QStringLiteral("%1 of the %2 selected exams %3 no longer in the score history; only the others were "
                              "deleted")
                   .arg(missing)
                   .arg(chosen.size())
                   .arg(missing == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    messageBox(MsgKind::Warning,
               gone + QStringLiteral(".\rAnother copy of the program may have deleted or changed %1. The list now "
                                     "shows the score history as it is.")
                          .arg(missing == 1 ? QStringLiteral("it") : QStringLiteral("them")),
               MsgButtons::OK, this);
}

void TScoreHistoryForm::drillButtonClick()
{
    // ScoreHistory1Click reads drillSection_ after the dialog returns OK.
    drillSection_ = weakestSection(results_);
    if (drillSection_)
        accept();
}

void TScoreHistoryForm::practiseButtonClick()
{
    // missed_ holds at most MostMissedShown questions, and practiseQuestions_ was cleared in load.
    for (const MissedQuestion& m : missed_)
        practiseQuestions_.push_back(m.record.key.number);
    if (!practiseQuestions_.empty())
        accept();
}

void TScoreHistoryForm::fillMissed()
{
    missedList->clear();
    if (missed_.empty()) {
        auto* row = new QTreeWidgetItem(missedList, {QStringLiteral("No question answered twice has been missed yet")});
        row->setFirstColumnSpanned(true);
        return;
    }
    for (const MissedQuestion& m : missed_) {
        const QuestionRecord& r = m.record;
        auto* row = new QTreeWidgetItem(missedList);
        const QStringList texts{QString::number(r.key.number), QString::number(r.answered), QString::number(r.right),
                                currentSections()[r.section - 1], m.textStart};
        for (int c = 0; c < texts.size(); ++c)
            row->setText(c, texts[c]);
        for (int c = 0; c < 3; ++c)
            row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int c = 0; c < missedList->columnCount() - 1; ++c)
        missedList->resizeColumnToContents(c);
}

QString TScoreHistoryForm::readAnswers(const HistoryFile& history)
{
    // Cleared first, so nothing from the last load outlives a failure; the catch clears again
    // because members filled before the throw, such as times_ and missed_, would otherwise stay
    // half-built.
    missed_.clear();
    plan_.reset();
    readiness_.reset();
    trend_.clear();
    dueTexts_.clear();
    times_.clear();
    // The exams are listed even when their answers or the bank cannot be read.
    try {
        // Only the answers of the exams just read into results_ are taken.
        const std::vector<GradedAnswer> answers = history.answers(results_);
        times_ = examTimes(answers);
        // Opened once for both: each opening of a large bank goes through all its pages again.
        Table bank;
        openBank(bank, tables_);
        // Both readers look questions up with findKey, then read the found record's text through
        // fieldByName.
        readMissedFrom(answers, bank);
        readStudyFrom(answers, bank);
    } catch (const VeldraError& e) {
        missed_.clear();
        plan_.reset();
        readiness_.reset();
        trend_.clear();
        dueTexts_.clear();
        times_.clear();
        return e.message() + QStringLiteral("\rThe most missed questions cannot be shown.\rNor can the questions "
                                            "due for review and the chance to pass.");
    }
    return QString();
}

void TScoreHistoryForm::readStudyFrom(const std::vector<GradedAnswer>& answers, Table& bank)
{
    const ExamQuestions questions = examQuestions(bank);
    // memories.now is the state after all the exams; the trend takes the state after each exam
    // from the same memories.
    const HistoryMemories memories = historyMemoriesAfterExams(answers, results_);
    plan_ = todaysReviewPlan(memories.now, questions, examDate_);
    readiness_ = readiness(memories.now, questions, forecastDay(localNow().date(), examDate_));
    trend_ = chanceTrend(memories, questions, examDate_);
    // With nothing due or ahead, dueTexts_ stays empty.
    if (plan_->due.empty() && plan_->ahead.empty())
        return;
    // Each question of the due list named by the start of its text; all are in the bank.
    for (const std::vector<DueQuestion>* list : {&plan_->due, &plan_->ahead})
        for (const DueQuestion& q : *list)
            dueTexts_.push_back(bank.findKey(q.question.number)
                                    ? textStart(bank.fieldByName(QStringLiteral("Q_TEXT")).asString())
                                    : QString());
}

void TScoreHistoryForm::fillStudy()
{
    readinessList->clear();
    readinessNote->clear();
    dueLabel->clear();
    // Either one missing means readAnswers failed.
    if (!readiness_ || !plan_) {
        readinessList->addItem(QStringLiteral("The answers of the score history cannot be read."));
        return;
    }
    const Readiness& r = *readiness_;
    // A bank without exam questions is reported before any forecast is asked for.
    if (r.examItems == 0) {
        readinessList->addItem(QStringLiteral("The question bank holds no exam questions."));
    } else if (!r.forecast()) {
        readinessList->addItem(evidenceNeededText(r));
    } else {
        readinessList->addItem(chanceText(r, localNow().date()));
        for (const SectionReadiness& s : r.sections)
            readinessList->addItem(sectionReadinessText(s));
        readinessNote->setText(readinessExplanation(r, localNow().date()));
    }
    // The trend line is shown only when at least one exam has a chance.
    if (std::any_of(trend_.begin(), trend_.end(), [](const ChanceAfterExam& c) { return c.chance.has_value(); })) {
        std::vector<std::optional<double>> chances;
        for (const ChanceAfterExam& c : trend_)
            chances.push_back(c.chance);
        readinessList->addItem(trendText(chances));
    }
    // The note is empty unless a forecast was given.
    readinessList->setAccessibleDescription(readinessNote->text());
    dueLabel->setText(studyDueText(*plan_, QStringLiteral(" ")));
    dueButton->setAccessibleDescription(dueLabel->text());
    fillDue();
}

void TScoreHistoryForm::fillDue()
{
    dueList->clear();
    planList->clear();
    daysLeftLabel->clear();
    if (!plan_)
        return;
    const QDate today = localNow().date();
    daysLeftLabel->setText(daysLeftText(*plan_, today));
    for (const PlanDay& d : plan_->days)
        planList->addItem(planDayText(d, today));
    QList<QTreeWidgetItem*> rows;
    size_t text = 0;
    for (const std::vector<DueQuestion>* list : {&plan_->due, &plan_->ahead}) {
        for (const DueQuestion& q : *list) {
            auto* row = new QTreeWidgetItem(QStringList{QString::number(q.question.number),
                                                        currentSections().value(q.section - 1), recallText(q.recall),
                                                        dayText(q.day, today), dueTexts_.at(text++)});
            row->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
            row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
            rows.append(row);
        }
    }
    // Nothing due and nothing ahead: a single spanning row says so.
    if (rows.isEmpty()) {
        auto* row = new QTreeWidgetItem(dueList, {QStringLiteral("No question has been answered without the key yet")});
        row->setFirstColumnSpanned(true);
        return;
    }
    dueList->addTopLevelItems(rows);
    fitColumnsWhenShown(dueList);
}

void TScoreHistoryForm::dueButtonClick()
{
    // dueChosen_ is set only when questions are due today, the same condition that enables the
    // button.
    dueChosen_ = plan_ && !plan_->due.empty();
    if (dueChosen_)
        accept();
}

void TScoreHistoryForm::readMissedFrom(const std::vector<GradedAnswer>& answers, Table& bank)
{
    // No exam is in review here; only the counts of answered and right matter.
    const std::vector<QuestionRecord> missed = mostMissed(questionRecords(answers, 0));
    if (missed.empty())
        return;
    // Only what the bank still holds can be shown and practised.
    for (const QuestionRecord& r : missed) {
        // Questions the bank no longer holds are skipped, so those further down fill their places:
        // three missing from the first 20 let the next three in.
        if (int(missed_.size()) == MostMissedShown)
            break;
        if (bank.findKey(r.key.number))
            missed_.push_back({r, textStart(bank.fieldByName(QStringLiteral("Q_TEXT")).asString())});
    }
}
