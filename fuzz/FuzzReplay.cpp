// Runs every input kept in fuzz/corpus through its entry: the seeds and
// every input that ever made an entry fail. Part of the test suite, so a
// mended fault stays mended.
//
//   qz_fuzz_replay CORPUS    every target, CORPUS/<target>/*
//   qz_fuzz_replay --list    the targets and their longest inputs

#include "FuzzTargets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 2 && args[1] == QLatin1String("--list")) {
        for (const qz::fuzz::Target& t : qz::fuzz::Targets())
            std::printf("%.*s %zu\n", static_cast<int>(t.name.size()), t.name.data(), t.maxLength);
        return 0;
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: qz_fuzz_replay CORPUS | --list\n");
        return 2;
    }
    int failures = 0;
    for (const qz::fuzz::Target& t : qz::fuzz::Targets()) {
        const QString name = QString::fromLatin1(t.name.data(), static_cast<qsizetype>(t.name.size()));
        const QDir folder(QDir(args[1]).filePath(name));
        const QStringList files = folder.entryList(QDir::Files, QDir::Name);
        if (files.isEmpty()) {
            std::fprintf(stderr, "%s: no inputs in %s\n", qPrintable(name), qPrintable(folder.path()));
            ++failures;
            continue;
        }
        for (const QString& file : files) {
            QFile in(folder.filePath(file));
            if (!in.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "%s: cannot read %s\n", qPrintable(name), qPrintable(in.fileName()));
                ++failures;
                continue;
            }
            const QByteArray bytes = in.readAll();
            // An input that breaks a promise aborts here, naming the file.
            std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(file));
            t.run(qz::fuzz::Input(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                  static_cast<std::size_t>(bytes.size())));
        }
        std::printf("%s: %lld inputs\n", qPrintable(name), static_cast<long long>(files.size()));
    }
    return failures == 0 ? 0 : 1;
}
