#pragma once

#include <QString>

#include <stdexcept>

// The one exception the program throws: it carries the text the user is shown.
class VeldraError : public std::runtime_error {
public:
    explicit VeldraError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// A table file that is not what it should be: not a database, damaged, made under another password
// or missing a field. A scratch table can be made afresh from such a file; see Table.
class DamagedFileError : public VeldraError {
public:
    using VeldraError::VeldraError;
};
