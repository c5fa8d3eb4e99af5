/*
 * Returns a copy of the text with its control characters replaced by their visible symbols.
 */
#include "platform/AccessibleText.h"

QString accessibleText(const QString& text)
{
    QString whole = text;
    for (QChar& c : whole) {
        const char16_t u = c.unicode();
        // For example, escape (0x1B) becomes U+241B.
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r')
            c = QChar(char16_t(0x2400 + u));
        else if (u == 0x7f)
            c = QChar(char16_t(0x2421));
    }
    return whole;
}
