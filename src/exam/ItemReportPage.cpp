/*
 * Builds the answer blocks the exam window puts on the printed item, and draws the page. print
 * keeps one printer for every call; render lays the page out from the top, placing the answers
 * below however tall the question drew, and stops both text blocks at the footer band, which is
 * measured up from the page's foot.
 */
#include "exam/ItemReportPage.h"

#include "platform/Dialogs.h"
#include "platform/PagePainter.h"
#include "platform/ProductName.h"
#include "store/Error.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace {

constexpr double TitleBandMm = 35.719;
constexpr double QuestionMinMm = 5.027;
constexpr double FooterBandMm = 32.015;
constexpr double BlockWidthMm = 168.275;

} // namespace

QStringList answersBlock(const std::array<QString, 6>& answers, const QString& explanation)
{
    QStringList lines;
    for (int n = 0; n < 6; ++n) {
        // With a, b and d filled and c, e and f empty the lines are a, blank, b, blank, blank, d,
        // blank, blank, blank, then a blank and the explanation; an empty slot still leaves its
        // blank line.
        if (n < 2 || !answers[n].isEmpty())
            lines << QStringLiteral("%1.  ").arg(QChar('a' + n)) + answers[n];
        lines << QString();
    }
    lines << QString() << explanation;
    return lines;
}

QStringList kindAnswersBlock(const ItemKey& key, const QStringList& shown, const QString& explanation)
{
    const QString blank = QStringLiteral("________________");
    QStringList lines;
    switch (key.kind) {
    case ItemKind::Matching:
        // One line per left text, each with an arrow and a blank to fill in; the right texts
        // follow once, in the shown order passed in.
        for (const MatchPair& pair : key.pairs)
            lines << QStringLiteral("%1   %2 %3").arg(pair.left, QChar(0x2192), blank) << QString();
        lines << QStringLiteral("Choose from: ") + shown.join(QStringLiteral("; "));
        break;
    case ItemKind::Ordering:
        lines << QStringLiteral("Put these in order (number each):") << QString();
        for (const QString& text : shown)
            lines << QStringLiteral("____  ") + text << QString();
        break;
    default:
        lines << QStringLiteral("Answer: ") + blank + blank;
        break;
    }
    lines << QString() << explanation;
    return lines;
}

ItemReportPage::ItemReportPage() = default;
ItemReportPage::~ItemReportPage() = default;

void ItemReportPage::preparePrinter(QPrinter& printer)
{
    prepareReportPage(printer, QStringLiteral("Report"));
}

void ItemReportPage::print(QWidget* parent)
{
    // HighResolution gives the painter the printer's own resolution, and preparePrinter runs only
    // on this first call, so it never resets what the dialog chose.
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        preparePrinter(*printer_);
    }
    if (!printDialog(printer_.get(), parent))
        return;
    render(*printer_);
}

void ItemReportPage::render(QPrinter& printer) const
{
    QPainter p;
    if (!p.begin(&printer))
        throw VeldraError(QStringLiteral("The item could not be printed."));
    const Page page(printer);
    const QFont text = pointFont(QStringLiteral("Arial"), 10);
    // The footer keeps its place at the page's foot; the bands above it are cut where it begins.
    const double footer = page.heightMm() - FooterBandMm;

    // Title band. The rule would strike through the mark's letters; the mark covers it, as on the score
    // report.
    drawRule(p, page, 28.046, 19.315, 152.929);
    drawOpaqueText(p, page.rect(11.906, 14.023, 27.517, 6.350), pointFont(QStringLiteral("Arial"), 16, true, true),
                   Qt::AlignLeft, QStringLiteral(" Tessarin "), QColor(0, 0, 128));
    drawFrame(p, page, QRectF(10.054, 12.965, 30.692, 8.731));
    drawText(p, page.rect(135.467, 14.023, 45.508, 5.027), pointFont(QStringLiteral("Arial"), 12, true), Qt::AlignRight,
             ppLabel4);
    drawText(p, page.rect(150.548, 19.844, 30.427, 4.233), pointFont(QStringLiteral("Arial"), 10, true), Qt::AlignRight,
             ppLabel1);
    const TextBlock question(page, ppMemo1, text, BlockWidthMm);
    question.draw(p, 12.700, 29.104, footer);
    // The title band grows by whatever the question takes beyond its minimum: a question drawn
    // 15.027 mm tall gives 35.719 + 10 = 45.719, the rule at 47.042 and the answers at 49.952; a
    // shorter question leaves 35.719.
    const double header = TitleBandMm + std::max(0.0, question.heightMm() - QuestionMinMm);

    // Page header band, under the title band.
    if (header + 1.323 < footer)
        drawRule(p, page, 12.700, header + 1.323, 168.275);
    // The answers are cut at the footer too; a question that reaches the footer leaves them no
    // room, and the header rule is then left out.
    const TextBlock answers(page, ppMemo2, text, BlockWidthMm);
    answers.draw(p, 12.700, header + 4.233, footer);

    // Page footer band.
    drawRule(p, page, 10.054, footer + 1.323, 169.863);
    drawText(p, page.rect(10.054, footer + 1.852, 15.875, 4.233), text, Qt::AlignLeft, ppLabel5);
    drawText(p, page.rect(123.031, footer + 1.852, 57.150, 4.233), text, Qt::AlignLeft,
             QString::fromLatin1(PublisherName));
    p.end();
}
