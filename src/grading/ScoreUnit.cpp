/*
 * Builds the score window from four strips stacked with rules between them: a heading, the total
 * chart with its score line, a scrolling section chart, and the buttons. The constructor runs the
 * build methods first, since each creates the panel that the layout then adds, and leaves the
 * charts and the score line empty for the caller to fill. The three buttons act on the exam window
 * given to the constructor, and the window closes only through View Answers or Exit Exam.
 */
#include "grading/ScoreUnit.h"

#include "exam/TestForm.h"
#include "grading/Grading.h"
#include "platform/Dialogs.h"
#include "platform/Handlers.h"
#include "platform/Look.h"
#include "platform/ShadowLabel.h"
#include "platform/TitleBar.h"
#include "store/CurrentExam.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A sunken horizontal line that parts the window's strips, and the total area from the section
// area.
QFrame* newRule(QWidget* parent)
{
    auto* rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    return rule;
}

constexpr int SectionLabelWrap = 40; // characters; keeps every section on one line, unless its counts grow long

} // namespace

// These flags keep a title bar but drop the default window buttons, so the window cannot be closed
// from its frame.
TScoreForm::TScoreForm(TTestForm& exam, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), exam_(exam)
{
    setWindowTitle(QStringLiteral("Tessarin"));
    keepTitleBarBare(this);
    setFixedSize(582, 435);
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));

    // No margins or spacing: the strips touch, parted only by the rules. In the fixed 582 by 435
    // window the heading (33), total area (184) and buttons (40) are fixed, so the section area,
    // with stretch 1, gets the other 178 pixels less the two rules.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // These must run before the panels are added below, since each build method sets the pointer
    // that is then added.
    buildHeading();
    buildTotalArea();
    buildSectionArea();
    buildButtons();
    layout->addWidget(Panel1);
    layout->addWidget(newRule(this));
    layout->addWidget(Panel2);
    layout->addWidget(ScrollBox1, 1);
    layout->addWidget(newRule(this));
    layout->addWidget(Panel3);

    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, guarded([this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, guarded([this] { BitBtn3Click(); }));
}

TScoreForm::~TScoreForm() = default;

void TScoreForm::buildHeading()
{
    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(33);
    fillBackground(Panel1, QColor(0, 0, 128));
    fcLabel1 = new ShadowLabel(QString::fromUtf8(ScoreReportHeading), Panel1);
    fcLabel1->setFont(pixelFont(QStringLiteral("Verdana"), 15, true));
    fcLabel1->setTextColor(Qt::white);
    fcLabel1->setShadow(1, Qt::black);
    fcLabel1->setAlignment(Qt::AlignCenter);
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(fcLabel1);
}

// The chart takes whatever height of the fixed 184 pixels is left by the 30-pixel score line, the
// rule and the 5-pixel margins.
void TScoreForm::buildTotalArea()
{
    Panel2 = new QWidget(this);
    Panel2->setFixedHeight(184);
    auto* column = new QVBoxLayout(Panel2);
    column->setContentsMargins(5, 5, 5, 5);
    column->setSpacing(0);

    QChart* chart = newBarChart(Qt::white);
    chart->setTitleFont(pixelFont(QStringLiteral("MS Sans Serif"), 13));
    chart->setTitleBrush(QColor(0, 0, 128));
    Series1 = std::make_unique<BarSeries>(chart);
    Series1->setValueRange(0, 1000, 11);
    // The right and bottom margins are five per cent of the chart's size, room for the last value label.
    Series1->setMargins(QMargins(2, 2, 28, 7));
    Series1->series()->setBarWidth(0.9);
    Series1->setValueLabelFont(pixelFont(QStringLiteral("MS Sans Serif"), 13));
    Series1->setLabelFont(pixelFont(QStringLiteral("MS Sans Serif"), 13));
    TotalChart = new QChartView(chart, Panel2);
    TotalChart->setFrameShape(QFrame::Box);
    TotalChart->setFocusPolicy(Qt::NoFocus); // nothing to do in it; keys go to the buttons
    TotalChart->setAccessibleName(QStringLiteral("Total score chart"));
    column->addWidget(TotalChart, 1);

    TotalLabel = new QLabel(Panel2);
    TotalLabel->setFixedHeight(30);
    TotalLabel->setAlignment(Qt::AlignCenter);
    // Plain text, so whatever grading sets is shown as it stands and never read as markup.
    TotalLabel->setTextFormat(Qt::PlainText);
    TotalLabel->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 13, true));
    column->addWidget(TotalLabel);
    column->addWidget(newRule(Panel2));
}

void TScoreForm::buildSectionArea()
{
    // The scroll area resizes its content to the viewport's width, so the chart's minimum height,
    // set from the section count, decides when it scrolls.
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setWidgetResizable(true);
    // Created without a parent: setWidget below makes the scroll area its owner.
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(4, 4, 4, 0);
    column->setSpacing(2);

    // The chart's own title is always centred; this one stands at the left, framed.
    Chart1Title = new QLabel(QStringLiteral("Sections"), area);
    Chart1Title->setFont(pixelFont(QStringLiteral("Arial"), 13, false, true));
    // A style sheet frame: the style's own box lost its top and bottom edges at this height.
    Chart1Title->setStyleSheet(
        QStringLiteral("QLabel { color: blue; background: white; border: 1px solid blue; padding: 1px 3px; }"));
    column->addWidget(Chart1Title, 0, Qt::AlignLeft);

    // Painted in the window colour, unlike the white total chart, so that it blends into the
    // scroll area.
    QChart* chart = newBarChart(palette().color(QPalette::Window));
    HorizBarSeries1 = std::make_unique<BarSeries>(chart);
    HorizBarSeries1->setValueRange(0, 100, 11);
    HorizBarSeries1->series()->setBarWidth(0.8);
    HorizBarSeries1->setValueLabelFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    HorizBarSeries1->setLabelFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    HorizBarSeries1->setLabelWrap(SectionLabelWrap);
    Chart1 = new QChartView(chart, area);
    Chart1->setFrameShape(QFrame::NoFrame);
    Chart1->setFocusPolicy(Qt::NoFocus);
    Chart1->setMinimumHeight(sectionChartHeight(sectionCount())); // a smaller window scrolls
    Chart1->setAccessibleName(QStringLiteral("Section scores chart"));
    column->addWidget(Chart1, 1);
    ScrollBox1->setWidget(area);
}

void TScoreForm::buildButtons()
{
    Panel3 = new QWidget(this);
    Panel3->setFixedHeight(40);
    auto* row = new QHBoxLayout(Panel3);
    row->setContentsMargins(5, 5, 5, 5);
    const QFont font = pixelFont(QStringLiteral("MS Sans Serif"), 13);
    BitBtn1 = new QPushButton(QStringLiteral("&View Answers"), Panel3);
    BitBtn1->setFixedSize(105, 30);
    // The default button, so Enter views the answers.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Print Report"), Panel3);
    BitBtn2->setFixedSize(104, 30);
    BitBtn3 = new QPushButton(QStringLiteral("E&xit Exam"), Panel3);
    BitBtn3->setFixedSize(104, 30);
    for (QPushButton* button : {BitBtn1, BitBtn2, BitBtn3})
        button->setFont(font);
    row->addWidget(BitBtn1);
    row->addWidget(BitBtn2);
    // The stretch pushes Exit Exam to the far right, away from the other two.
    row->addStretch();
    row->addWidget(BitBtn3);
}

void TScoreForm::BitBtn1Click()
{
    // The exam window is told first, and only then does the dialog close as accepted.
    exam_.viewAnswers();
    accept();
}

void TScoreForm::BitBtn2Click()
{
    // The report puts up a print dialog over this window; cancelling it prints nothing and leaves
    // the window open.
    ppReport1.print(this);
}

void TScoreForm::BitBtn3Click()
{
    // If the candidate does not confirm, nothing changes and the window stays open.
    if (!exam_.examEndConfirmed(this))
        return;
    exam_.CloseCurrentExam();
    // done is called directly because reject is overridden to do nothing.
    done(QDialog::Rejected);
}
