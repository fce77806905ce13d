/*
 * Turns a ScriptLoadReport into the sentences the editor shows after loading a file. Misfit says
 * why the file does not fit the model's word form, Losses names the words that were left out or
 * cannot be saved back, and Text joins them after a lead sentence naming the file. Text is empty
 * when KeepsEverything holds, and Misfit is empty when FitsModel holds.
 */
#include "core/scripts/ScriptLoadReport.h"

#include "core/scripts/ScriptEditorProfile.h"

#include <QCoreApplication>

namespace qz {

namespace {

// Enough places to find the words in a hex viewer; a long list helps no one.
constexpr std::size_t kPlacesShown = 8;

// Only exactly 1 takes the singular; 0 and every other count read "%1 words".
QString Words(qint64 n)
{
    return n == 1 ? QCoreApplication::translate("qz::ScriptLoadReport", "1 word")
                  : QCoreApplication::translate("qz::ScriptLoadReport", "%1 words").arg(n);
}

}  // namespace

QString WordPlaces(const std::vector<int>& places)
{
    QStringList shown;
    // At most kPlacesShown places are listed: ten places show the first eight, then "…".
    for (std::size_t i = 0; i < places.size() && i < kPlacesShown; ++i)
        shown << QString::number(places[i]);
    if (places.size() > kPlacesShown)
        shown << QStringLiteral("…");
    // "word" or "words" follows the full count of places, not the number shown.
    return (places.size() == 1 ? QCoreApplication::translate("qz::ScriptLoadReport", "word ")
                               : QCoreApplication::translate("qz::ScriptLoadReport", "words ")) +
           shown.join(QStringLiteral(", "));
}

QString ScriptLoadReport::Misfit(const ScriptEditorProfile& profile) const
{
    if (FitsModel())
        return {};
    QStringList why;
    // The reasons are gathered so that one file can report both trailing bytes and foreign codes,
    // joined with "; ".
    if (trailingBytes > 0)
        why << QCoreApplication::translate("qz::ScriptLoadReport",
                                           "%1 bytes are left after the last whole %2-byte word")
                   .arg(trailingBytes)
                   .arg(profile.WordBytes());
    if (!foreign.empty())
        why << QCoreApplication::translate("qz::ScriptLoadReport",
                                           "%1 with an instruction code a %2 script does not use (%3)")
                   .arg(Words(static_cast<qint64>(foreign.size())), profile.boardName, WordPlaces(foreign));
    return QCoreApplication::translate("qz::ScriptLoadReport", "not a %1 script file: %2")
        .arg(profile.boardName, why.join(QStringLiteral("; ")));
}

QStringList ScriptLoadReport::Losses() const
{
    QStringList losses;
    if (!notKept.empty())
        losses << QCoreApplication::translate("qz::ScriptLoadReport",
                                              "%1 cannot be shown as lines and will not be saved back (%2).")
                      .arg(Words(static_cast<qint64>(notKept.size())), WordPlaces(notKept));
    // firstAfterEnd is the place of the first word left out, and the verb follows the count.
    if (afterEnd > 0)
        losses << (afterEnd == 1 ? QCoreApplication::translate("qz::ScriptLoadReport",
                                                               "%1 after the script's end line (from word %2) was not "
                                                               "loaded.")
                                 : QCoreApplication::translate("qz::ScriptLoadReport",
                                                               "%1 after the script's end line (from word %2) were not "
                                                               "loaded."))
                      .arg(Words(afterEnd))
                      .arg(firstAfterEnd);
    return losses;
}

QString ScriptLoadReport::Text(const QString& shownPath, const ScriptEditorProfile& profile) const
{
    if (KeepsEverything())
        return {};
    QStringList parts;
    const QString misfit = Misfit(profile);
    // A misfit leads the message. Otherwise the lead says only that the file was not loaded whole,
    // and the loss sentences follow, all joined with spaces.
    if (!misfit.isEmpty())
        parts << QCoreApplication::translate("qz::ScriptLoadReport", "The script file \"%1\" is %2.")
                     .arg(shownPath, misfit);
    else
        parts << QCoreApplication::translate("qz::ScriptLoadReport", "The script file \"%1\" was not loaded whole.")
                     .arg(shownPath);
    parts << Losses();
    return parts.join(QLatin1Char(' '));
}

}  // namespace qz
