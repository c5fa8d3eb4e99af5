#include "history/ScoreHistoryUnit.h"

#include "exam/TimeText.h"
#include "history/HistoryFile.h"
#include "history/ScoreChartData.h"
#include "history/StudyData.h"
#include "history/StudyTexts.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/Handlers.h"
#include "store/Error.h"
#include "store/Fields.h"
#include "store/SafeSave.h"
#include "store/Session.h"
#include "store/Table.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_set>

namespace {

// Said by the chart and by the weakest-sections list alike.
const char* const NoExamsYet = "No graded exams yet";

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
    constexpr int Named = 5;
    const QString file = tableFile(scoreHistoryTableDef().fileName);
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

// Each column as wide as the list's own measure would make it, each distinct text measured once:
// the list's measure takes every row again, a tenth of the opening with 1,000 exams. Rows alike
// but for their texts measure alike.
void fitColumnsToTexts(QTreeWidget* list)
{
    // As the list's own measure does: the style may still change the font.
    list->ensurePolished();
    const QAbstractItemModel* model = list->model();
    for (int c = 0; c < list->columnCount(); ++c) {
        int width = list->header()->isHidden() ? 0 : list->header()->sectionSizeHint(c);
        std::unordered_set<QString> measured;
        for (int row = 0; row < model->rowCount(); ++row) {
            if (list->isFirstColumnSpanned(row, QModelIndex()))
                continue;
            const QModelIndex index = model->index(row, c);
            if (measured.insert(index.data().toString()).second)
                width = std::max(width, list->sizeHintForIndex(index).width());
        }
        list->header()->resizeSection(c, width);
    }
}

} // namespace

TScoreHistoryForm::TScoreHistoryForm(Session& tables, QWidget* parent) : QDialog(parent), tables_(tables)
{
    setWindowTitle(QStringLiteral("Score History"));
    resize(900, 680);
    setMinimumSize(600, 560);

    historyList = new QTreeWidget(this);
    historyList->setAccessibleName(QStringLiteral("Graded exams"));
    historyList->setHeaderLabels(examColumns() << "Per item");
    historyList->setRootIsDecorated(false);
    historyList->setUniformRowHeights(true);
    historyList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    historyList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    historyList->header()->setStretchLastSection(false);

    scoreChart = new QChartView(this);
    scoreChart->setAccessibleName(QStringLiteral("Score over time"));
    scoreChart->setRenderHint(QPainter::Antialiasing);
    scoreChart->setMinimumHeight(240);

    weakList = new QListWidget(this);
    weakList->setAccessibleName(QStringLiteral("Weakest sections"));
    // Room for all six sections without scrolling.
    weakList->setFixedHeight(6 * weakList->fontMetrics().height() + 4 * weakList->frameWidth() + 8);

    missedList = new QTreeWidget(this);
    missedList->setAccessibleName(QStringLiteral("Most missed questions"));
    missedList->setHeaderLabels({"Question", "Answered", "Right", "Section", "Text"});
    missedList->setRootIsDecorated(false);
    missedList->setUniformRowHeights(true);
    missedList->setSelectionMode(QAbstractItemView::NoSelection);
    missedList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    missedList->setFixedHeight(weakList->height());

    slowestList = new QTreeWidget(this);
    slowestList->setAccessibleName(QStringLiteral("Slowest items"));
    slowestList->setHeaderLabels({"Item", "Time", "Result", "Section"});
    slowestList->setRootIsDecorated(false);
    slowestList->setUniformRowHeights(true);
    slowestList->setSelectionMode(QAbstractItemView::NoSelection);
    slowestList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    slowestList->setFixedHeight(weakList->height());

    exportButton = new QPushButton(QStringLiteral("&Export..."), this);
    deleteButton = new QPushButton(QStringLiteral("&Delete"), this);
    drillButton = new QPushButton(QStringLiteral("&Practice weakest section"), this);
    practiseButton = new QPushButton(QStringLiteral("Practice &these"), this);
    dueButton = new QPushButton(QStringLiteral("Due for Re&view"), this);
    closeButton = new QPushButton(QStringLiteral("&Close"), this);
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

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(newBuddyLabel(QStringLiteral("&Graded exams"), historyList, this));
    layout->addWidget(historyList, 2);
    // The readiness beside the chart, where the window has width to spare.
    auto* chartRow = new QHBoxLayout;
    chartRow->addWidget(scoreChart, 1);
    auto* readiness = new QVBoxLayout;
    readiness->addWidget(newBuddyLabel(QStringLiteral("Readi&ness"), readinessList, this));
    readiness->addWidget(readinessList, 1);
    readiness->addWidget(readinessNote);
    readiness->addWidget(dueLabel);
    chartRow->addLayout(readiness, 1);
    layout->addLayout(chartRow, 3);
    auto* studyLists = new QGridLayout;
    studyLists->addWidget(newBuddyLabel(QStringLiteral("&Weakest sections"), weakList, this), 0, 0);
    studyLists->addWidget(weakList, 1, 0);
    studyLists->addWidget(newBuddyLabel(QStringLiteral("Most &missed questions"), missedList, this), 0, 1);
    studyLists->addWidget(missedList, 1, 1);
    studyLists->addWidget(newBuddyLabel(QStringLiteral("S&lowest items"), slowestList, this), 0, 2);
    studyLists->addWidget(slowestList, 1, 2);
    studyLists->setColumnStretch(0, 3);
    studyLists->setColumnStretch(1, 3);
    studyLists->setColumnStretch(2, 2);
    layout->addLayout(studyLists);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(exportButton);
    buttons->addWidget(deleteButton);
    buttons->addWidget(drillButton);
    buttons->addWidget(practiseButton);
    buttons->addWidget(dueButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);

    connect(historyList, &QTreeWidget::itemSelectionChanged, this, guarded([this] { enableButtons(); }));
    connect(historyList, &QTreeWidget::currentItemChanged, this, guarded([this] { fillSlowest(); }));
    connect(exportButton, &QPushButton::clicked, this, guarded([this] { exportButtonClick(); }));
    connect(deleteButton, &QPushButton::clicked, this, guarded([this] { deleteButtonClick(); }));
    connect(drillButton, &QPushButton::clicked, this, guarded([this] { drillButtonClick(); }));
    connect(practiseButton, &QPushButton::clicked, this, guarded([this] { practiseButtonClick(); }));
    connect(dueButton, &QPushButton::clicked, this, guarded([this] { dueButtonClick(); }));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

TScoreHistoryForm::~TScoreHistoryForm() = default;

void TScoreHistoryForm::load(bool drillAllowed, const QDate& examDate)
{
    drillAllowed_ = drillAllowed;
    examDate_ = examDate;
    drillSection_.reset();
    practiseQuestions_.clear();
    dueChosen_ = false;
    QStringList refused;
    const HistoryFile history(tables_);
    results_ = history.read(&refused);
    const QString answersProblem = readAnswers(history);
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
        const auto times = times_.find(r.recordId);
        const QStringList texts =
            examTexts(r) << (times == times_.end() ? QString() : durationText(times->second.averageSeconds()));
        auto* row = new QTreeWidgetItem(texts);
        for (int c = 3; c < texts.size(); ++c)
            row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        rows.append(row);
    }
    // Taken in by the list at once rather than one exam at a time.
    historyList->addTopLevelItems(rows);
    fitColumnsToTexts(historyList);
    if (historyList->topLevelItemCount() > 0)
        historyList->setCurrentItem(historyList->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
}

void TScoreHistoryForm::fillSlowest()
{
    slowestList->clear();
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
                                SectionNames()[a.section - 1]};
        for (int c = 0; c < texts.size(); ++c)
            row->setText(c, texts[c]);
        for (int c = 0; c < 2; ++c)
            row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int c = 0; c < slowestList->columnCount() - 1; ++c)
        slowestList->resizeColumnToContents(c);
}

void TScoreHistoryForm::fillChart()
{
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Score over time"));
    chart->legend()->setAlignment(Qt::AlignBottom);

    // Exams in their order rather than at their time: two graded in the same minute would stand on
    // one line, and a week's gap would squeeze a day's exams into one.
    const ScoreChartData data = scoreChartData(results_, ChartDates);
    auto* scores = new QLineSeries;
    scores->setName(QStringLiteral("Your score"));
    scores->setPointsVisible(true);
    scores->setColor(QColor(0, 0, 128));
    for (const QPointF& p : data.scores)
        scores->append(p);

    auto* required = new QLineSeries;
    required->setName(QString::fromUtf8(RequiredScoreName));
    QPen dashed(QColor(0, 0, 255));
    dashed.setStyle(Qt::DashLine);
    required->setPen(dashed);
    required->append(data.from, RequiredScore);
    required->append(data.to, RequiredScore);

    chart->addSeries(required);
    chart->addSeries(scores);
    auto* time = new QCategoryAxis;
    time->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    time->setRange(data.from, data.to);
    time->setStartValue(data.from);
    for (const ChartDateLabel& d : data.dates)
        time->append(d.text, d.x);
    auto* points = new QValueAxis;
    points->setRange(0, ScoreScale);
    points->setTickCount(6);
    points->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(points, Qt::AlignLeft);
    for (QLineSeries* s : {required, scores}) {
        s->attachAxis(time);
        s->attachAxis(points);
    }

    QChart* old = scoreChart->chart();
    scoreChart->setChart(chart);
    delete old;
    scoreChart->setAccessibleDescription(results_.empty()
                                             ? QString::fromUtf8(NoExamsYet)
                                             : QStringLiteral("%1 graded exams; latest score %2 of %3, required %4")
                                                   .arg(results_.size())
                                                   .arg(results_.front().score)
                                                   .arg(ScoreScale)
                                                   .arg(RequiredScore));
}

void TScoreHistoryForm::fillStandings()
{
    weakList->clear();
    const std::vector<SectionStanding> standings = sectionStandings(results_);
    if (standings.empty()) {
        weakList->addItem(QString::fromUtf8(NoExamsYet));
        return;
    }
    for (const SectionStanding& s : standings) {
        const QString average = QString::number(s.average, 'f', 0);
        weakList->addItem(QStringLiteral("%1: %2 % over the last %3 %4%5")
                              .arg(SectionNames()[s.section - 1], average)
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
        throw VeldraError(QStringLiteral("The score history could not be written to \"%1\": %2.").arg(path, e.cause()));
    }
}

void TScoreHistoryForm::deleteButtonClick()
{
    std::vector<ExamResult> chosen;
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
    const int missing = history.remove(chosen);
    results_ = history.read();
    const QString answersProblem = readAnswers(history);
    fill();
    if (!answersProblem.isEmpty())
        messageBox(MsgKind::Warning, answersProblem, MsgButtons::OK, this);
    if (missing == 0)
        return;
    QString gone;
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
    drillSection_ = weakestSection(results_);
    if (drillSection_)
        accept();
}

void TScoreHistoryForm::practiseButtonClick()
{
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
                                SectionNames()[r.section - 1], m.textStart};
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
    missed_.clear();
    plan_.reset();
    readiness_.reset();
    times_.clear();
    // The exams are listed even when their answers or the bank cannot be read.
    try {
        const std::vector<GradedAnswer> answers = history.answers(results_);
        times_ = examTimes(answers);
        readMissedFrom(answers);
        readStudyFrom(answers);
    } catch (const VeldraError& e) {
        missed_.clear();
        plan_.reset();
        readiness_.reset();
        times_.clear();
        return e.message() + QStringLiteral("\rThe most missed questions cannot be shown.\rNor can the questions "
                                            "due for review and the chance to pass.");
    }
    return QString();
}

void TScoreHistoryForm::readStudyFrom(const std::vector<GradedAnswer>& answers)
{
    const ExamQuestions questions = examQuestions(tables_);
    const std::vector<QuestionMemory> memories = historyMemories(answers);
    plan_ = todaysReviewPlan(memories, questions, examDate_);
    readiness_ = readiness(memories, questions.perSection);
}

void TScoreHistoryForm::fillStudy()
{
    readinessList->clear();
    readinessNote->clear();
    dueLabel->clear();
    if (!readiness_ || !plan_) {
        readinessList->addItem(QStringLiteral("The answers of the score history cannot be read."));
        return;
    }
    const Readiness& r = *readiness_;
    if (r.examItems == 0) {
        readinessList->addItem(QStringLiteral("The question bank holds no exam questions."));
    } else if (!r.forecast()) {
        readinessList->addItem(evidenceNeededText(r));
    } else {
        readinessList->addItem(chanceText(r));
        for (const SectionReadiness& s : r.sections)
            readinessList->addItem(sectionReadinessText(s));
        readinessNote->setText(readinessExplanation(r));
    }
    readinessList->setAccessibleDescription(readinessNote->text());
    dueLabel->setText(studyDueText(*plan_, QStringLiteral(" ")));
    dueButton->setAccessibleDescription(dueLabel->text());
}

void TScoreHistoryForm::dueButtonClick()
{
    dueChosen_ = plan_ && !plan_->due.empty();
    if (dueChosen_)
        accept();
}

void TScoreHistoryForm::readMissedFrom(const std::vector<GradedAnswer>& answers)
{
    const std::vector<QuestionRecord> missed = mostMissed(questionRecords(answers, 0));
    if (missed.empty())
        return;
    // Only what the bank still holds can be shown and practised.
    Table bank;
    bank.setSession(&tables_);
    bank.setOutsideSource(true);
    bank.setTableName(tableFile(bankTableDef().fileName));
    bank.open();
    for (const QuestionRecord& r : missed) {
        if (int(missed_.size()) == MostMissedShown)
            break;
        if (bank.findKey(r.key.number))
            missed_.push_back({r, textStart(bank.fieldByName(QStringLiteral("Q_TEXT")).asString())});
    }
}
