#pragma once

// Which source folder includes which: read from the quoted includes under the
// include root, so the layout check can name the include that closes a cycle.

#include <QMap>
#include <QString>
#include <QStringList>

namespace qz::test {

class FolderGraph {
public:
    // `example` names one include that makes the edge (kept: the first).
    void Add(const QString& from, const QString& to, const QString& example);

    // The groups of folders that reach each other through includes, each
    // listed with the includes between its members; empty when none.
    QStringList Cycles() const;

    QStringList Folders() const;
    QStringList Targets(const QString& from) const;
    QString Example(const QString& from, const QString& to) const;

private:
    QMap<QString, QMap<QString, QString>> edges_;
};

struct IncludeScan {
    FolderGraph graph;
    // Quoted includes that name no file under the root ("file: include").
    QStringList unresolved;
    int files = 0;
};

// Reads every .h/.cpp under `root`. An include is resolved against the root
// only; `generatedPrefix` names the folder the build writes headers into.
IncludeScan ScanIncludes(const QString& root, const QString& generatedPrefix);

}  // namespace qz::test
