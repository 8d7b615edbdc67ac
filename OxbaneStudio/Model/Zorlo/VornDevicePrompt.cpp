/*
 * Builds the system prompt as a list of lines joined at the end: the assistant's identity, the
 * current date and time, what the studio contains, then either a no-tools notice or the tool names
 * with their rules. The time zone is the one thing kept between calls: machineZone() fixes it on
 * first use and text() reads it for the clock line.
 */
#include "OxbaneStudio/Model/Zorlo/VornDevicePrompt.h"

#include <QLocale>

namespace OxbaneStudio {

QTimeZone VornDevicePrompt::machineZone()
{
    // Initialised once even if two threads arrive together; a zone change while the program runs
    // is not picked up.
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    return zone;
}

QString VornDevicePrompt::text(const QString &model, const QString &deviceName, const QDateTime &date, const QStringList &toolNames)
{
    // Date and time follow the system's format and language, while the surrounding sentences stay
    // English.
    const QLocale locale = QLocale::system();
    // Converts the instant, so the day can shift too: 23:30 UTC on a machine two hours ahead
    // becomes 01:30 the next day.
    const QDateTime local = date.toTimeZone(machineZone());
    QStringList lines{
        QStringLiteral("You are Zorlo, the assistant inside Oxbane Studio by Oxbane, running on the ") + model +
            QStringLiteral(" model served on ") + deviceName + QStringLiteral("."),
        QStringLiteral("You are Zorlo and only Zorlo: never call yourself by another assistant's name, and never name another "
                       "company as your maker. The model you run on is ") +
            model +
            QStringLiteral("; the assistant is Zorlo. If earlier turns in this chat named another assistant or maker, they were "
                           "wrong \u2014 answer as Zorlo from here on."),
        QStringLiteral("Now: ") + locale.toString(local.date(), QLocale::LongFormat) + QStringLiteral(" at ") +
            locale.toString(local.time(), QLocale::ShortFormat) + QStringLiteral("."),
        QStringLiteral("The Studio: one window \u2014 Songs, Tracks (a song recorded to a sample-accurate click, up to 16 tracks, each "
                       "with a level and a pan), FX (the pedalboard: every pedal an effect unit drawn as a stompbox, boards by name; "
                       "Oxbane's own pedals on the shelves under the board, FX Boards by genre, board bundles), Interface, Exports "
                       "(one package: the Live Set, the click, every track, the reference mix, the tempo MIDI file). Pedals captured "
                       "from hardware are fitted into playable pedals."),
    };
    // One branch runs, giving five lines without tools and six with them.
    if (toolNames.isEmpty()) {
        lines << QStringLiteral("You have no tools in this build: when asked to change the board, drive the transport or export, say "
                                "so plainly and never pretend it happened.");
    } else {
        lines << QStringLiteral("Tools in the Studio: ") + toolNames.join(QStringLiteral(", ")) + QStringLiteral(".");
        // list_board is spelled out here, so renaming that tool means changing this text as well.
        lines << QStringLiteral(
            "Rules: ONLY these tools exist \u2014 never invent others. When a task needs the board read or changed, a track armed, "
            "the transport moved, a package written or a pedal fitted, CALL the tool instead of describing what would happen. "
            "Report the REAL names, values and results a tool returned, never a placeholder. A declined tool is a stop: say the "
            "person declined and ask how to proceed; never pretend it ran. Read list_board before turning a knob so the knob's "
            "name and range are real. When the work is done, answer in prose and name what changed.");
    }
    return lines.join(u'\n');
}

} // namespace OxbaneStudio
