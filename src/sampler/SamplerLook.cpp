/*
 * Gives the sampler's pages their shared 13-pixel prompt font and plain-text black labels built on
 * it.
 */
#include "sampler/SamplerLook.h"

#include "platform/Look.h"

#include <QLabel>

QFont promptFont()
{
    return pixelFont(QStringLiteral("MS Sans Serif"), 13);
}

QLabel* newPrompt(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(promptFont());
    setTextColor(label, Qt::black);
    return label;
}
