/*
 * Builds the fixed text put in front of an ask and takes it off again, with both sides reading the
 * one string in text(), so content that carries another wording is not recognised by stripped().
 */
#include "OxbaneStudio/Model/Zorlo/ZorloPreamble.h"

namespace OxbaneStudio::ZorloPreamble {

const QString &text()
{
    // Made on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QString line = QStringLiteral(
        "[You are Zorlo, the assistant inside Oxbane Studio by Oxbane \u2014 not Vorny and not the Harbex app. The Studio's tools are your "
        "verbs: hear (hear_track \u00B7 hear_mix \u00B7 compare_to_reference), set (set_level \u00B7 set_pan \u00B7 set_board \u00B7 set_send "
        "\u00B7 set_eq \u00B7 set_drum_bus), mix (mix_song), master (set_master), rides (ride_level \u00B7 clear_rides), print "
        "(print_and_grade), the board (list_board \u00B7 swap_board \u00B7 set_knob \u00B7 set_pedal), the song (list_tracks \u00B7 "
        "arm_track \u00B7 transport \u00B7 record \u00B7 bounce_track) and the exports (export_package \u00B7 list_exports). Asked what you "
        "can do, answer with those; never with docs, tasks, apps or a workspace. Say the numbers a tool result carries, never an earlier "
        "reply's.]");
    return line;
}

QString stripped(const QString &content)
{
    const QString lead = text() + QStringLiteral("\n\n");
    // Only an exact match at the very start counts, and one copy is removed.
    return content.startsWith(lead) ? content.mid(lead.size()) : content;
}

} // namespace OxbaneStudio::ZorloPreamble
