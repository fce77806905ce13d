// A script file through one model's editor: load, save, load, save... What
// the first load cannot keep must be reported (with the places of the words);
// every other word of the file is saved back. A file that loads without a
// word is saved back byte for byte (a stop word added where it had no end),
// and saved again unchanged. A file the editor wrote loads whole with the
// same words, and the round trips settle: after a few, a save writes what
// the one before did.

#include "FuzzCheck.h"
#include "FuzzScratch.h"
#include "FuzzTargets.h"

#include "core/common/Console.h"
#include "core/common/ProgramData.h"
#include "core/scripts/ScriptDocumentFactory.h"
#include "core/scripts/ScriptEditorProfile.h"
#include "core/scripts/ScriptMessages.h"
#include "core/scripts/ScriptWideForm.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <set>

namespace qz::fuzz {

namespace {

// Enough memory for every file the target takes, small enough to set up
// quickly for every input.
constexpr int kScriptMemory = 512;
// Regrouped lines settle within a few round trips; more means they never do.
constexpr int kRoundTrips = 8;

QList<QByteArray> Records(const QByteArray& bytes, int size)
{
    QList<QByteArray> records;
    for (qsizetype at = 0; at + size <= bytes.size(); at += size)
        records << bytes.mid(at, size);
    return records;
}

// What each word sets, as the editor's line matching sees it: the word, or
// for the 64-bit LED words each LED slot (lines pack them anew).
QList<QList<QByteArray>> Items(const QByteArray& bytes, const ScriptEditorProfile& profile)
{
    QList<QList<QByteArray>> out;
    for (const QByteArray& record : Records(bytes, profile.WordBytes())) {
        QList<QByteArray>& items = out.emplace_back();
        if (profile.form != ScriptWordForm::Word64) {
            items << record;
            continue;
        }
        std::uint64_t word = 0;
        std::memcpy(&word, record.constData(), sizeof word);  // little-endian, as in the file
        for (const std::uint64_t item : ScriptForm64::Items(word))
            items << QByteArray(reinterpret_cast<const char*>(&item), sizeof item);
        if (items.isEmpty())
            items << record;
    }
    return out;
}

QList<QByteArray> Flat(const QList<QList<QByteArray>>& items)
{
    QList<QByteArray> out;
    for (const QList<QByteArray>& word : items)
        out << word;
    std::sort(out.begin(), out.end());
    return out;
}

QString Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

bool SameWords(const QByteArray& a, const QByteArray& b, const ScriptEditorProfile& profile)
{
    return Flat(Items(a, profile)) == Flat(Items(b, profile));
}

QByteArray SaveAs(ScriptDocument& doc, const QString& path, const CollectedScriptMessages& messages)
{
    QZ_FUZZ_CHECK(doc.SaveFile(path), messages.texts.join(QStringLiteral(" | ")));
    return ReadScratchFile(path);
}

void RoundTrip(const QString& model, Input input)
{
    const ScriptEditorProfile& profile = *ScriptProfileByName(model);
    ProgramData data;
    DroppedConsole console;
    CollectedScriptMessages messages;
    const std::unique_ptr<ScriptDocument> doc = CreateScriptDocument(profile, data, console, messages);
    doc->SetLocale(QLocale::c());
    doc->ShowEditor(kScriptMemory);

    const QByteArray file(reinterpret_cast<const char*>(input.data()), static_cast<qsizetype>(input.size()));
    const QString first = ScratchPath(QStringLiteral("scripts/%1-file.spt").arg(model));
    const QString saved = ScratchPath(QStringLiteral("scripts/%1-saved.spt").arg(model));
    const QString again = ScratchPath(QStringLiteral("scripts/%1-again.spt").arg(model));
    const QString third = ScratchPath(QStringLiteral("scripts/%1-third.spt").arg(model));
    WriteScratchFile(first, file);

    messages.texts.clear();
    if (!doc->LoadFile(first).done) {
        QZ_FUZZ_CHECK(!messages.texts.isEmpty(), "a load was refused without a word");
        return;
    }
    const ScriptLoadReport report = doc->LastLoad();
    QZ_FUZZ_CHECK(report.KeepsEverything() || !messages.texts.isEmpty(), "a load lost words without a word");
    const bool silent = messages.texts.isEmpty();
    const QByteArray savedBytes = SaveAs(*doc, saved, messages);
    QZ_FUZZ_CHECK(!silent || (savedBytes.startsWith(file) && savedBytes.size() - file.size() <= profile.WordBytes()),
                  QStringLiteral("a file that loaded without a word was not saved as it was\n  file:  %1\n  saved: %2")
                      .arg(Hex(file), Hex(savedBytes)));

    // Every word the report does not name is in the saved file.
    std::set<int> lost(report.notKept.begin(), report.notKept.end());
    for (int k = 0; k < report.afterEnd; ++k)
        lost.insert(report.firstAfterEnd + k);
    QList<QByteArray> savedItems = Flat(Items(savedBytes, profile));
    const QList<QList<QByteArray>> fileItems = Items(file, profile);
    for (int i = 0; i < fileItems.size(); ++i) {
        if (lost.count(i + 1) > 0)
            continue;
        for (const QByteArray& item : fileItems[i]) {
            const qsizetype at = savedItems.indexOf(item);
            QZ_FUZZ_CHECK(at >= 0, QStringLiteral("word %1 (%2) was dropped without a word\n  file:  %3\n  saved: %4")
                                       .arg(i + 1)
                                       .arg(Hex(item), Hex(file), Hex(savedBytes)));
            savedItems.removeAt(at);
        }
    }

    messages.texts.clear();
    QZ_FUZZ_CHECK(doc->LoadFile(saved).done, messages.texts.join(QStringLiteral(" | ")));
    // Words of codes the model does not use come back only where the editor
    // keeps them as they are (the Quarn Controller II editor does).
    const ScriptLoadReport& second = doc->LastLoad();
    QZ_FUZZ_CHECK(second.notKept.empty() && second.afterEnd == 0 && second.trailingBytes == 0 &&
                      (second.foreign.empty() || !report.foreign.empty()),
                  QStringLiteral("a file the editor wrote does not load whole: %1\n  saved: %2")
                      .arg(messages.texts.join(QStringLiteral(" | ")), Hex(savedBytes)));
    // LED lines made at one time come back as one line where their LEDs
    // differ (their words then in LED order), so the lines may regroup for a
    // few round trips: with the same words, until two saves agree.
    QByteArray before = savedBytes;
    for (int trip = 0;; ++trip) {
        const QString path = trip % 2 == 0 ? again : third;
        const QByteArray after = SaveAs(*doc, path, messages);
        QZ_FUZZ_CHECK(SameWords(after, savedBytes, profile),
                      QStringLiteral("round trip %1 changes the words\n  file:  %2\n  saved: %3\n  now:   %4")
                          .arg(trip + 2)
                          .arg(Hex(file), Hex(savedBytes), Hex(after)));
        if (after == before)
            break;
        QZ_FUZZ_CHECK(!silent, QStringLiteral("a file that loaded without a word changes at its second save\n  saved: "
                                              "%1\n  now:   %2")
                                   .arg(Hex(savedBytes), Hex(after)));
        QZ_FUZZ_CHECK(
            trip < kRoundTrips,
            QStringLiteral("the round trips do not settle\n  saved: %1\n  now:   %2").arg(Hex(savedBytes), Hex(after)));
        QZ_FUZZ_CHECK(doc->LoadFile(path).done && doc->LastLoad().notKept.empty(), "a later load loses words");
        before = after;
    }
}

}  // namespace

void ScriptFileQuarn1(Input input)
{
    RoundTrip(QStringLiteral("quarn1"), input);
}

void ScriptFileQuarn2(Input input)
{
    RoundTrip(QStringLiteral("quarn2"), input);
}

void ScriptFileQuarn3(Input input)
{
    RoundTrip(QStringLiteral("quarn3"), input);
}

void ScriptFileGlenk1(Input input)
{
    RoundTrip(QStringLiteral("glenk1"), input);
}

void ScriptFileGlenk2(Input input)
{
    RoundTrip(QStringLiteral("glenk2"), input);
}

}  // namespace qz::fuzz
