#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class QPainter;
class QPrinter;
class QTextLayout;

// Reports are laid out in millimetres from the top left of the printable area; these helpers turn
// them into the printer's device pixels and draw the report elements: labels, rules, frames and
// wrapped text blocks.

// Millimetres from the top left of the printable area to the printer's device pixels.
class Page {
public:
    explicit Page(QPrinter& printer);
    QRectF rect(double x, double y, double w, double h) const
    {
        return QRectF(x * scale_, y * scale_, w * scale_, h * scale_);
    }
    double length(double mm) const { return mm * scale_; }
    double toMm(double pixels) const { return pixels / scale_; }
    // The printable area's size in millimetres.
    double widthMm() const { return widthMm_; }
    double heightMm() const { return heightMm_; }
    QPrinter& printer() const { return printer_; }

private:
    QPrinter& printer_;
    double scale_;
    double widthMm_;
    double heightMm_;
};

// The reports' page: A4 upright with margins of 6.35 mm on every side, under the given document name.
void prepareReportPage(QPrinter& printer, const QString& docName);

// A font asked for by name and size in points; where the face is missing the system substitutes one.
QFont pointFont(const QString& family, double points, bool bold = false, bool italic = false);

// A label: one line, never wrapped or cut, centred on the rectangle's height.
void drawText(QPainter& p, const QRectF& rect, const QFont& font, int flags, const QString& text,
              const QColor& color = Qt::black);
// An opaque label: its white ground covers what lies under the text.
void drawOpaqueText(QPainter& p, const QRectF& rect, const QFont& font, int flags, const QString& text,
                    const QColor& color = Qt::black);
// A horizontal rule of 0.75 pt.
void drawRule(QPainter& p, const Page& page, double x, double y, double length);
// A rectangle's outline of 0.75 pt; mm holds its position and size in millimetres.
void drawFrame(QPainter& p, const Page& page, const QRectF& mm);

// A text block of a report: each entry a paragraph wrapped at word boundaries to the block's width,
// an empty entry an empty line. The text is laid out exactly as stored, never read as markup.
class TextBlock {
public:
    TextBlock(const Page& page, const QStringList& entries, const QFont& font, double widthMm);
    ~TextBlock();
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;

    double heightMm() const;
    // Draws the lines that end above bottomMm, whole lines only, with the block's top left at x, y.
    void draw(QPainter& p, double x, double y, double bottomMm) const;

    // The block line by line, for a report that carries it over onto the next page: lines are
    // counted over all its paragraphs.
    int lineCount() const { return int(lines_.size()); }
    double lineHeightMm(int line) const;
    // Draws lines first to last - 1, the first one's top at x, y.
    void drawLines(QPainter& p, double x, double y, int first, int last) const;

private:
    const Page& page_;
    std::vector<std::unique_ptr<QTextLayout>> paragraphs_;
    std::vector<std::pair<int, int>> lines_; // paragraph and line in it
    double height_ = 0;                       // device pixels
};
