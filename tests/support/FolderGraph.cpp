/*
 * Builds a directed graph of source folders from quoted includes and reports include cycles.
 * ScanIncludes walks the .h, .cpp and .in files under the root and resolves each include against
 * the root only. Each include adds a folder-to-folder edge, and the edge keeps the first include
 * that made it. Cycles runs Tarjan's algorithm over the key-sorted map and turns each component of
 * two or more folders into a text block. That block lists the component's members and the includes
 * between them.
 */
#include "support/FolderGraph.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace qz::test {

void FolderGraph::Add(const QString& from, const QString& to, const QString& example)
{
    // Includes within one folder add no self edge, so they can never show up as cycles.
    if (from == to)
        return;
    QMap<QString, QString>& targets = edges_[from];
    if (!targets.contains(to))
        targets.insert(to, example);
    // Touching the target inserts it as a key with no edges, so Folders lists folders that include
    // nothing and Cycles visits them too.
    edges_[to];  // every folder is a node
}

QStringList FolderGraph::Folders() const
{
    return edges_.keys();
}

QStringList FolderGraph::Targets(const QString& from) const
{
    return edges_.value(from).keys();
}

QString FolderGraph::Example(const QString& from, const QString& to) const
{
    return edges_.value(from).value(to);
}

QStringList FolderGraph::Cycles() const
{
    // Tarjan's strongly connected components; a component of more than one
    // folder is a cycle.
    QMap<QString, int> index;
    QMap<QString, int> low;
    QStringList stack;
    QStringList found;
    int next = 0;
    std::function<void(const QString&)> visit = [&](const QString& v) {
        index[v] = low[v] = next++;
        stack.append(v);
        for (const QString& w : Targets(v)) {
            if (!index.contains(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (stack.contains(w)) {
                low[v] = std::min(low[v], index[w]);
            }
        }
        // This folder is not the root of a component, so its members stay on the stack for an
        // ancestor to pop.
        if (low[v] != index[v])
            return;
        QStringList members;
        QString w;
        do {
            w = stack.takeLast();
            members.append(w);
        } while (w != v);
        // A single folder is never reported, because Add refuses self edges.
        if (members.size() < 2)
            return;
        members.sort();
        QStringList lines{members.join(QStringLiteral(" <-> "))};
        for (const QString& a : members)
            for (const QString& b : members)
                if (a != b && !Example(a, b).isEmpty())
                    lines.append(QStringLiteral("  ") + Example(a, b));
        found.append(lines.join(QLatin1Char('\n')));
    };
    for (auto it = edges_.cbegin(); it != edges_.cend(); ++it)
        if (!index.contains(it.key()))
            visit(it.key());
    return found;
}

IncludeScan ScanIncludes(const QString& root, const QString& generatedPrefix)
{
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"),
                                            QRegularExpression::MultilineOption);
    IncludeScan scan;
    const QDir dir(root);
    QDirIterator files(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.in")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        ++scan.files;
        const QString self = dir.relativeFilePath(path);
        // Edges run between folders relative to the root: a/x.cpp including "b/y.h" adds the edge
        // a -> b with the example "a/x.cpp -> b/y.h".
        const QString from = QFileInfo(self).path();
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = include.globalMatch(text); m.hasNext();) {
            const QString name = m.next().captured(1);
            // Headers under the generated prefix are skipped before the existence check, so they
            // count neither as edges nor as unresolved includes.
            if (name.startsWith(generatedPrefix))
                continue;
            if (!QFileInfo::exists(dir.filePath(name))) {
                scan.unresolved.append(self + QStringLiteral(": ") + name);
                continue;
            }
            scan.graph.Add(from, QFileInfo(name).path(), self + QStringLiteral(" -> ") + name);
        }
    }
    return scan;
}

}  // namespace qz::test
