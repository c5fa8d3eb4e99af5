#pragma once

#include <QByteArray>
#include <QString>

// The settings file outside the registry is text the user may edit, link or replace by hand, so
// the program reads and replaces only a regular file. A link is followed when it leads to a
// regular file in the user's home folder or in the folder the link is in (a dotfiles folder);
// never to a device, a pipe or a file elsewhere, which the program would otherwise read without
// end, wait on for ever or replace.

// More than this is no settings file: the program writes a few hundred bytes.
inline constexpr qint64 MaxSettingsFileBytes = 4 * 1024 * 1024;

// The file whose contents are the settings at path: path itself, or the file its link leads to;
// an empty string when nothing is there yet. Throws VeldraError saying what stands at path and why
// it is not used.
QString settingsTarget(const QString& path, const QString& home);

// The contents of the settings file at path, empty when there is none. Throws VeldraError saying
// why a file that is there was not read.
QByteArray readSettingsFile(const QString& path, const QString& home);
