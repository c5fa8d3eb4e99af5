/*
 * Helpers for printing reports in millimetre coordinates on a QPrinter. Page captures the
 * printable area in millimetres and a dots-per-millimetre scale taken from the printer resolution.
 * The drawing functions pass their millimetre positions through page.length. TextBlock lays out
 * its texts once, with the printer as paint device, so that heights can be measured before
 * drawLines or draw puts rows on a page.
 */
#include "platform/PagePainter.h"

#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

namespace {

// Three quarters of a point in millimetres (25.4 mm and 72 points per inch), about 0.26 mm; the
// pen width of rules and frames.
constexpr double LineMm = 0.75 * 25.4 / 72;

} // namespace

Page::Page(QPrinter& printer) : printer_(printer), scale_(printer.resolution() / 25.4)
{
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    widthMm_ = area.width();
    heightMm_ = area.height();
}

void prepareReportPage(QPrinter& printer, const QString& docName)
{
    constexpr double MarginMm = 6.35;
    printer.setDocName(docName);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter);
}

QFont pointFont(const QString& family, double points, bool bold, bool italic)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void drawText(QPainter& p, const QRectF& rect, const QFont& font, int flags, const QString& text, const QColor& color)
{
    p.setFont(font);
    p.setPen(color);
    // TextDontClip lets text spill past the rectangle, and vertical centring is always added to
    // the caller's flags.
    p.drawText(rect, flags | Qt::AlignVCenter | Qt::TextDontClip, text);
}

void drawOpaqueText(QPainter& p, const QRectF& rect, const QFont& font, int flags, const QString& text,
                    const QColor& color)
{
    p.setFont(font);
    // The white ground is measured with the same font and flags that drawText uses, so it covers
    // the area the text is painted in.
    const QRectF ground = p.boundingRect(rect, flags | Qt::AlignVCenter | Qt::TextDontClip, text);
    p.fillRect(ground, Qt::white);
    drawText(p, rect, font, flags, text, color);
}

void drawRule(QPainter& p, const Page& page, double x, double y, double length)
{
    p.setPen(QPen(Qt::black, page.length(LineMm)));
    p.drawLine(QPointF(page.length(x), page.length(y)), QPointF(page.length(x + length), page.length(y)));
}

void drawFrame(QPainter& p, const Page& page, const QRectF& mm)
{
    p.setPen(QPen(Qt::black, page.length(LineMm)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(page.rect(mm.x(), mm.y(), mm.width(), mm.height()));
}

TextBlock::TextBlock(const Page& page, const QStringList& entries, const QFont& font, double widthMm) : page_(page)
{
    const double width = page.length(widthMm);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString& entry : entries) {
        // A stored text may hold line breaks of its own; each starts a paragraph of its own.
        const QStringList lines = QString(entry).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split('\n');
        for (const QString& line : lines) {
            auto layout = std::make_unique<QTextLayout>(line, font, &page.printer());
            layout->setTextOption(option);
            layout->beginLayout();
            for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
                row.setLineWidth(width);
                // Rows from all paragraphs are stacked in one running height, so each row's y is
                // its offset from the top of the whole block.
                row.setPosition(QPointF(0, height_));
                height_ += row.height();
                // lines_ maps a block-wide line index to its paragraph and row; drawLines and
                // lineHeightMm take that index.
                lines_.emplace_back(int(paragraphs_.size()), row.lineNumber());
            }
            layout->endLayout();
            paragraphs_.push_back(std::move(layout));
        }
    }
}

TextBlock::~TextBlock() = default;

double TextBlock::heightMm() const
{
    return page_.toMm(height_);
}

double TextBlock::lineHeightMm(int line) const
{
    const auto [paragraph, row] = lines_[line];
    return page_.toMm(paragraphs_[paragraph]->lineAt(row).height());
}

void TextBlock::drawLines(QPainter& p, double x, double y, int first, int last) const
{
    if (first >= last)
        return;
    const auto [firstParagraph, firstRow] = lines_[first];
    // Subtracting the first row's own y shifts the block up so that line first lands at y, which
    // lets a block be continued on a later page.
    const QPointF origin(page_.length(x), page_.length(y) - paragraphs_[firstParagraph]->lineAt(firstRow).y());
    p.setPen(Qt::black);
    for (int i = first; i < last; ++i) {
        const auto [paragraph, row] = lines_[i];
        paragraphs_[paragraph]->lineAt(row).draw(&p, origin);
    }
}

void TextBlock::draw(QPainter& p, double x, double y, double bottomMm) const
{
    const QPointF origin(page_.length(x), page_.length(y));
    const double bottom = page_.length(bottomMm);
    p.setPen(Qt::black);
    for (const auto& layout : paragraphs_)
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine row = layout->lineAt(i);
            // Drawing stops at the first row whose bottom would pass bottomMm, leaving out that
            // row and every row after it.
            if (origin.y() + row.y() + row.height() > bottom)
                return;
            row.draw(&p, origin);
        }
}
