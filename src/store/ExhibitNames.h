#pragma once

#include <QString>

// Exhibit pictures are named relative to the folder they belong to, and must stay inside it: a bank
// from elsewhere must not show a picture from anywhere on the disk.

// What is wrong with an exhibit name as a name, or an empty text when it is sound: an absolute path
// and a path that climbs out of the folder with ".." are refused. Back slashes count as folder
// separators, as they do on Windows. Reads nothing from the disk.
QString exhibitNameProblem(const QString& name);

// Where an exhibit's picture is: the name resolved in its folder, links followed. The problem is
// empty when the name is sound and, where the file exists, it lies inside the folder; then path is
// the file to read (the link's target, where it is one). A missing file gets no problem here: the
// reader says that it cannot be found.
struct ExhibitFile {
    QString path;
    QString problem;
};
ExhibitFile locateExhibit(const QString& folder, const QString& name);
