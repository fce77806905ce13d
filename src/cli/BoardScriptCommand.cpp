// zorvel script store FILE | retrieve --out FILE | start | halt | reset
//
// Through the connected model's script document: the file is read as its
// editor reads it, the store is the editor's "Store Script" with its honest
// result, a retrieval is saved as the editor saves it.
#include "cli/BoardCommand.h"
#include "cli/BoardCommands.h"
#include "cli/CommandFiles.h"

#include "core/common/Console.h"
#include "core/scripts/ScriptDocumentFactory.h"
#include "core/scripts/ScriptMessages.h"
#include "core/scripts/ScriptRequestOperation.h"
#include "core/scripts/ScriptRetrieveOperation.h"
#include "core/scripts/ScriptStoreOperation.h"
#include "core/scripts/ScriptWord.h"

#include <QTemporaryDir>

namespace qz::cli {

namespace {

// The model's editor without its window.
struct Editor {
    // console and messages are declared before doc, so both exist when the document is built from
    // them. The C locale makes reading and writing numbers independent of the machine's locale.
    // The document's messages are collected for the command to report.
    explicit Editor(BoardHost& host)
        : doc(CreateScriptDocument(ScriptProfileFor(host.Model()), host.session().data, console, messages))
    {
        doc->SetLocale(QLocale::c());
        doc->ShowEditor(host.session().status.ScriptMemory());
    }
    DroppedConsole console;
    CollectedScriptMessages messages;
    std::unique_ptr<ScriptDocument> doc;
};

// Retrieved words go to the document and tell the retrieval.
class RetrievedWords : public ReplySink {
public:
    RetrievedWords(ScriptDocument& doc, ScriptRetrieveOperation& op) : doc_(doc), op_(op) {}
    // Each word is turned into bytes in retrieval order and added to the document. The document's
    // answer is then passed to the operation through WordArrived.
    void AddScriptWord32(std::uint32_t word) override { Take(WordBytes32(word, WordPlace::Retrieve)); }
    void AddScriptWord40(FixtureType, const Uint40& word) override { Take(WordBytes40(word, WordPlace::Retrieve)); }
    void AddScriptWord64(FixtureType, std::uint64_t word) override { Take(WordBytes64(word, WordPlace::Retrieve)); }

private:
    template <std::size_t N>
    void Take(const std::array<std::uint8_t, N>& bytes)
    {
        op_.WordArrived(doc_.AddReceivedWord(std::span<const std::uint8_t>(bytes.data(), bytes.size())));
    }
    ScriptDocument& doc_;
    ScriptRetrieveOperation& op_;
};

int Store(BoardHost& host, const QString& file, CommandOutput& out)
{
    Editor editor(host);
    QTemporaryDir scratch;
    QString error;
    // The file is copied into the scratch directory, limited to MAX_SCRIPT_FILE_BYTES; an empty
    // result path means failure, with the reason in error.
    const QString readable =
        ReadableCopy(file, MAX_SCRIPT_FILE_BYTES, QStringLiteral("script file"), scratch.path(), &error);
    if (readable.isEmpty())
        return out.Fail(EXIT_FAILED, error);
    const ScriptEditOutcome loaded = editor.doc->LoadFile(readable);
    // Without any document message, the failure reads "cannot load FILE", using the path as given.
    if (!loaded.done)
        return out.Fail(EXIT_FAILED, editor.messages.texts.join(QLatin1Char(' ')).isEmpty()
                                         ? QStringLiteral("cannot load %1").arg(file)
                                         : editor.messages.texts.join(QLatin1Char(' ')));
    // A load that succeeded can still leave messages, and they are printed as notes.
    for (const QString& t : editor.messages.texts)
        out.Note(QStringLiteral("zorvel script: %1").arg(t));
    // The word records are taken in store order, for the model's word form.
    ScriptStoreOperation op(host.Context(), editor.doc->Profile().form, editor.doc->WordRecords(WordPlace::Store));
    op.SetTimings(host.Options().store);
    OperationResult result;
    // A non-OK code from the operation is returned unchanged, and no result object is printed.
    if (const int code = RunBoardOperation(op, out, &result); code != EXIT_OK)
        return code;
    const QJsonObject r{{QStringLiteral("model"), ModelId(host.Model())},
                        {QStringLiteral("model_name"), ModelName(host.Model())},
                        {QStringLiteral("words"), op.Total()},
                        {QStringLiteral("stored"), op.Stored()},
                        {QStringLiteral("passes"), op.Passes()},
                        {QStringLiteral("message"), result.message}};
    // The operation's own message, when there is one, replaces "Script stored".
    return out.Done(r, result.message.isEmpty() ? QStringLiteral("Script stored") : result.message);
}

int Retrieve(BoardHost& host, const QString& file, CommandOutput& out)
{
    Editor editor(host);
    ScriptRetrieveOperation op(host.Context());
    op.SetQuietBound(host.Options().quietTimeout);
    // Both begin calls come before the sink is installed, so the first word that arrives finds the
    // document ready to receive.
    editor.doc->BeginRetrieve();
    editor.doc->BeginReceiving();
    RetrievedWords words(*editor.doc, op);
    host.session().connection.SetWindowSink(&words);
    OperationResult result;
    const int code = RunBoardOperation(op, out, &result);
    // The sink is removed, and receiving ended, before the code is checked. That way the
    // connection never keeps a pointer to the local words object after a failure.
    host.session().connection.SetWindowSink(nullptr);
    editor.doc->EndReceiving();
    if (code != EXIT_OK)
        return code;
    for (const QString& t : editor.messages.texts)
        out.Note(QStringLiteral("zorvel script: %1").arg(t));
    // Cleared so that, if the save fails without an error text, the failure shows only what
    // SaveFile said.
    editor.messages.texts.clear();
    // The save's own words carry the system's reason (a full disk).
    QTemporaryDir scratch;
    QString error;
    if (!SaveVia(
            file, [&editor](const QString& path) { return editor.doc->SaveFile(path); }, scratch.path(), out.Io(),
            &error))
        return out.Fail(EXIT_FAILED, error.isEmpty() ? editor.messages.texts.join(QLatin1Char(' ')) : error);
    const QJsonObject r{{QStringLiteral("model"), ModelId(host.Model())},
                        {QStringLiteral("model_name"), ModelName(host.Model())},
                        {QStringLiteral("words"), op.Words()},
                        {QStringLiteral("dropped"), editor.doc->DroppedWords()},
                        {QStringLiteral("file"), file}};
    return out.Done(r, QStringLiteral("%1 words retrieved into %2").arg(op.Words()).arg(file));
}

const QString kUsage = QStringLiteral("script store FILE [BOARD] [--json]\n"
                                      "script retrieve --out FILE [BOARD] [--json]\n"
                                      "script start|halt|reset [BOARD] [--json]");

CliCommand Command()
{
    BoardCommandDefinition definition;
    definition.name = QStringLiteral("script");
    definition.usage = kUsage;
    definition.summary = QStringLiteral("store a script file on the board, retrieve the board's script into a file, "
                                        "start, halt or reset the board's script");
    definition.options = [](CommandLine& line) {
        line.Value(QStringLiteral("out"), QStringLiteral("FILE"), QStringLiteral("where retrieve saves the script"));
    };
    // Checks the shape only. store takes exactly one FILE; retrieve takes no further word but
    // needs a non-empty --out; start, halt and reset take nothing. "script" alone gives unknown
    // script command "".
    definition.check = [](CommandLine& line) -> QString {
        const QStringList w = line.Positional();
        const QString sub = w.value(0);
        if (sub == QLatin1String("store"))
            return w.size() == 2 ? QString() : QStringLiteral("say script store FILE");
        if (sub == QLatin1String("retrieve"))
            return w.size() == 1 && !line.Get(QStringLiteral("out")).isEmpty()
                       ? QString()
                       : QStringLiteral("say script retrieve --out FILE");
        if (QStringList{"start", "halt", "reset"}.contains(sub))
            return w.size() == 1 ? QString() : QStringLiteral("unexpected \"%1\"").arg(w.value(1));
        return QStringLiteral("unknown script command \"%1\"").arg(sub);
    };
    definition.run = [](BoardHost& host, CommandLine& line, CommandOutput& out) {
        const QString sub = line.Positional().first();
        if (sub == QLatin1String("store"))
            return Store(host, line.Positional().at(1), out);
        if (sub == QLatin1String("retrieve"))
            return Retrieve(host, line.Get(QStringLiteral("out")), out);
        // halt is sent as Stop. Any word other than start or halt becomes Reset, which the check
        // leaves as reset only.
        const ScriptRequest request = sub == QLatin1String("start")  ? ScriptRequest::Start
                                      : sub == QLatin1String("halt") ? ScriptRequest::Stop
                                                                     : ScriptRequest::Reset;
        ScriptRequestOperation op(host.Context(), request);
        if (const int code = RunBoardOperation(op, out); code != EXIT_OK)
            return code;
        return out.Done(QJsonObject{{QStringLiteral("model"), ModelId(host.Model())},
                                    {QStringLiteral("model_name"), ModelName(host.Model())},
                                    {QStringLiteral("script"), sub}},
                        QStringLiteral("Script %1 sent").arg(sub));
    };
    return MakeBoardCommand(std::move(definition));
}

}  // namespace

// Each entry point builds the command afresh, so they share no state between calls.
int RunBoardScript(const QStringList& args, CliStreams& io)
{
    return Command().run(args, io);
}

int RunBoardScriptOn(BoardHost& host, const QStringList& args, CliStreams& io)
{
    return Command().onHost(host, args, io);
}

QString BoardScriptHelp()
{
    return Command().help();
}

}  // namespace qz::cli
