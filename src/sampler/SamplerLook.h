#pragma once

#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// The sampler's prompts: one font and colour for every page.
QFont promptFont();
QLabel* newPrompt(const QString& text, QWidget* parent);
