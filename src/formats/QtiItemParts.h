#pragma once

#include "formats/ImportedQuestion.h"

#include <QString>
#include <QXmlStreamWriter>

#include <functional>

// The parts of a QTI 2.1 item that the writer writes for a question of a kind other than choice,
// each as the reader takes it back. The response is "RESPONSE" and the score "SCORE".

// Lines divided by <br/>, as inline content takes them.
void writeLines(QXmlStreamWriter& xml, const QString& text);
// Plain text as XHTML in the element: <pre> where spaces line something up, else lines divided by <br/>.
void writeText(QXmlStreamWriter& xml, const QString& element, const QString& text);

// A responseCondition that sets SCORE to 1 when condition (which it writes) holds, else to 0.
void writeScoring(QXmlStreamWriter& xml, const std::function<void()>& condition);

// The responseDeclaration with the key's correct response (and a mapping of the accepted answers where
// one is not enough; none for answers with a wildcard, which responseProcessing matches as patterns).
void writeKeyDeclaration(QXmlStreamWriter& xml, const ItemKey& key);

// The question's text and its interaction: a text entry in the place of the first gap ("_____") of the
// text, or below the text (and pictures) where it has none. picturesAfterText writes the pictures.
void writeKeyBody(QXmlStreamWriter& xml, const ImportedQuestion& q, const std::function<void()>& picturesAfterText);

// The responseProcessing that scores the response 1 when it is right and 0 otherwise.
void writeKeyProcessing(QXmlStreamWriter& xml, const ItemKey& key);

