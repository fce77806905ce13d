#pragma once

// QSaveFile writes a file whole under a temporary name beside it, "<name>."
// and six random letters, and renames it over the file at commit. A process
// killed before the rename (on Linux only in the moment between naming the
// finished copy and the rename) leaves that file behind, and nothing else
// ever removes it. Every save, and the program's start for the files it
// knows then, removes the leftovers of the file it is about to write.
//
// A leftover is told apart from a file of the user's by its name: the six
// letters of QSaveFile's names mix upper and lower case at random, while a
// name of one case (".backup", ".BACKUP") is someone's choice and is kept.
// A name that is still in use by another process's save is either unnamed
// (Linux), held open (Windows) or makes that save fail with its message
// when removed; nothing saved is ever lost.

#include <QString>

namespace qz {

// True for "<fileName>." followed by six ASCII letters of both cases.
bool IsSaveFileLeftover(const QString& candidate, const QString& fileName);

// Removes the leftovers of interrupted saves of `path`; returns how many.
int RemoveSaveFileLeftovers(const QString& path);

}  // namespace qz
