/*
 * Both functions scan a caption by one rule: an "&" consumes the next character, "&&" stands for a
 * literal "&", and a lone trailing "&" is kept and not counted.
 */
#include "platform/Mnemonics.h"

QString withoutMnemonics(const QString& caption)
{
    QString text;
    text.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
            if (caption[i] == '&') {
                text += '&';
                continue;
            }
        }
        text += caption[i];
    }
    return text;
}

int mnemonicCount(const QString& caption)
{
    int count = 0;
    // "A&&B &C" counts 1: the "&&" pair is skipped whole, and only "&C" marks a letter.
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] != '&')
            ++count;
        ++i;
    }
    return count;
}
