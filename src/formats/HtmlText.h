#pragma once

#include <QString>
#include <QStringList>

// HTML as this program shows it: plain text, block elements and <br> as line breaks, entities
// decoded, tags dropped; runs of white space become one space, as a browser shows them.
struct PlainText {
    QString text;
    QStringList imageSources; // the src of every <img>, in order
    // What this program cannot show (a video, a sound, an embedded page, a MathML formula), in words
    // for the report: "a video (clip.mp4)".
    QStringList unshown;
};
PlainText htmlToPlain(const QString& html);

// Plain text as HTML that htmlToPlain gives back: markup characters escaped, line breaks as <br>, or
// all of it in <pre> where runs of spaces or tabs line something up.
QString plainToHtml(const QString& text);
