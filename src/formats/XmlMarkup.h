#pragma once

#include <QString>
#include <QXmlStreamReader>

#include <functional>

// The content of the element the reader stands on (a StartElement) as HTML text, up to the element's
// end. An element that take consumes (it returns true, having read up to that element's end) leaves
// nothing in the text; take may be empty.
QString readMarkup(QXmlStreamReader& reader, const std::function<bool(QXmlStreamReader&)>& take = {});
