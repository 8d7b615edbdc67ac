/*
 * Builds the plain text sheet that goes with an export package, as a list of lines joined at the
 * very end. The fixed head comes first, then the import steps for the preset, then one block per
 * topic, most of them added only when there is something to say. It measures nothing itself: bars,
 * length, loudness, file names and the lists of boarded, ridden and returned tracks come in from
 * the caller, while pans and sends are read from the song. The wording has to agree with how the
 * audio was written, so the preset, the stems choice and the rides flag pick between sentences.
 */
#include "RuruvavOzed/Export/SongSheet.h"

#include "RuruvavOzed/Export/DecimalText.h"
#include "RuruvavOzed/Export/Exporter.h"
#include "RuruvavOzed/Export/LoudnessTarget.h"
#include "RuruvavOzed/Song/Song.h"

#include <cmath>

namespace RuruvavOzed::Exporter {

namespace {

const std::string emDash = "\u2014";

// The separator goes before each item except the first, so an empty list gives an empty string and
// a single item comes back unchanged.
std::string joined(const std::vector<std::string>& items, const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? separator : "") + items[i];
    return out;
}

/// "%06.3f"
std::string secondsText(double seconds) {
    // Three decimals, then zeros in front up to six characters, so that seconds line up after the
    // minutes: 5.25 becomes "5.250" and then "05.250".
    std::string text = DecimalText::fixed(seconds, 3);
    while (text.size() < 6)
        text.insert(text.begin(), '0');
    return text;
}

} // namespace

// Appends in reading order, so moving a block here moves it in the sheet. Optional blocks push
// their own blank line before the heading; a skipped block therefore leaves no gap behind. An
// absent optional or an empty list means that its block is left out, with `leftOut` as the
// exception: there an empty list still prints.
std::string songSheet(const Song& song, ExportPreset preset, int revision, std::int64_t bars, std::int64_t length,
                      double seconds, const std::vector<std::string>& files, const std::vector<std::string>& boarded,
                      ExportStems stems, const std::optional<std::vector<std::string>>& leftOut,
                      const std::optional<std::string>& distroKid, const std::vector<std::string>& returned,
                      const std::optional<Master>& master, const std::optional<LoudnessReading>& masterLoudness,
                      const std::vector<std::string>& ridden, bool ridesIntoStems) {
    const bool pellor = preset == ExportPreset::pellor;
    const std::string bpm = bpmString(song.bpm);
    const std::string signature = song.signature();
    const std::string rate = std::to_string(song.sampleRate);
    // One entry per line without its line feed; an empty entry is a blank line.
    std::vector<std::string> l;

    l.push_back("TALVEK " + emDash + " " + song.name);
    l.push_back((pellor ? "Package for drums, revision " : "Tracks for mix, revision ") + std::to_string(revision));
    l.push_back("");
    l.push_back("Tempo           " + bpm + " BPM (constant for the whole song)");
    l.push_back("Time signature  " + std::to_string(song.numerator) + "/" + std::to_string(song.denominator));
    l.push_back("Sample rate     " + rate + " Hz");
    // Every file of a package is written as 24-bit PCM, whatever depth the song records at.
    l.push_back("Bit depth       " + std::to_string(exportedBitDepth) + "-bit, mono WAV per track" +
                (pellor ? "; the reference mix is stereo" : ""));
    l.push_back("Bars            " + std::to_string(bars));
    // Whole minutes come from the floored seconds and the rest keeps its fraction: 185.25 s gives
    // 185 / 60 = 3 minutes and 5.25 s left, printed as "3:05.250".
    const long long minutes = static_cast<long long>(std::floor(seconds)) / 60;
    l.push_back("Length          " + std::to_string(minutes) + ":" + secondsText(seconds - 60.0 * double(minutes)) +
                "  (" + std::to_string(length) + " samples)");
    // Bars count from 1, so the playing starts one bar after the count-in: 2 gives "2 bars" and
    // bar 3, 1 gives "1 bar" and bar 2, 0 gives "0 bars" and bar 1.
    const std::int64_t c = song.countInBars;
    l.push_back("Count-in        " + std::to_string(c) + " bar" + (c == 1 ? "" : "s") + " " + emDash +
                " the playing starts at bar " + std::to_string(c + 1));
    if (!song.key.empty())
        l.push_back("Key             " + song.key);
    l.push_back("");
    l.push_back("Every audio file starts at bar 1 beat 1 and they are all the same length.");
    l.push_back("");

    if (!pellor) {
        l.push_back("TO IMPORT");
        l.push_back("Drop every WAV at the session start (bar 1 beat 1). Session tempo " + bpm + " BPM, " + signature + ".");
    } else {
        l.push_back("TO OPEN IN LIVE");
        l.push_back("Double-click \"" + Song::fileSafe(song.name) + ".als\". The set opens at " + bpm + " BPM in " +
                    signature + " with every");
        l.push_back("file on its own track at 1.1.1, Warp off: the click and the tracks play at their levels and pans; the");
        // The dry files are named only under the condition that also gives the BOARDS block its
        // "(dry)" sentence: both stems chosen and at least one boarded track. The verb changes
        // with it. The std::string is needed because two character literals cannot be added.
        l.push_back(std::string("reference mix") +
                    (stems == ExportStems::both && !boarded.empty() ? " and the (dry) files sit" : " sits") +
                    " muted. Keep the set in this folder " + emDash + " if Live asks for the files, point it here.");
        l.push_back("");
        l.push_back("TO IMPORT BY HAND");
        l.push_back("1. Set the Live set's tempo to " + bpm + " BPM and the signature to " + signature + ".");
        l.push_back("2. Turn Warp OFF on the dropped clips (or turn off Preferences > Record, Warp & Launch >");
        l.push_back("   Auto-Warp Long Samples once, before dropping them).");
        l.push_back("3. Drop every WAV at 1.1.1 in Arrangement view, one track each.");
        l.push_back("");
        l.push_back("Check: the transients of \"01 Click.wav\" sit on Live's grid lines for the whole song.");
        l.push_back("");
        l.push_back("TO SEND DRUMS BACK");
        l.push_back("Export with Rendered Track = All Individual Tracks, start 1.1.1, " + rate + " Hz, 24-bit WAV.");
    }

    l.push_back("");
    l.push_back("FILES");
    for (const auto& f : files)
        l.push_back("  " + f);

    if (pellor) {
        // Both lists are filled before any heading is written, since a heading may appear only if
        // at least one track has a line under it.
        std::vector<std::string> pans, sends;
        for (const Track& t : song.tracks) {
            // Having segments is the whole test here; mute and solo are not looked at, so a muted
            // track with a recording still has its pan and sends listed.
            const bool audible = !song.segments(t.id).empty();
            if (!audible)
                continue;
            if (t.pan != 0)
                pans.push_back("  " + t.name + ": " + panText(t.pan));
            // One line per track whichever sends it uses: both give "Room ..., Plate ...", a
            // single one stands without a comma.
            if (t.room != 0 || t.plate != 0) {
                std::vector<std::string> items;
                if (t.room != 0)
                    items.push_back("Room " + sendText(t.room));
                if (t.plate != 0)
                    items.push_back("Plate " + sendText(t.plate));
                sends.push_back("  " + t.name + ": " + joined(items, ", "));
            }
        }
        if (!pans.empty()) {
            l.push_back("");
            l.push_back("PANS");
            l.insert(l.end(), pans.begin(), pans.end());
            l.push_back("The reference mix is panned this way; the Live Set's tracks open at these pans. Every track file is mono.");
        }
        if (!sends.empty()) {
            l.push_back("");
            l.push_back("SENDS");
            l.insert(l.end(), sends.begin(), sends.end());
            l.push_back("Post-fader, before the pan. The returns are printed as stereo files, wet only, at the bus's level: the");
            l.push_back("reference mix carries them, and in the Live Set they play beside the tracks at unity.");
        }
    }

    if (!returned.empty()) {
        l.push_back("");
        l.push_back("RETURNS");
        for (const auto& r : returned)
            l.push_back("  " + r);
    }

    if (!ridden.empty()) {
        l.push_back("");
        l.push_back("RIDES");
        for (const auto& r : ridden)
            l.push_back("  " + r);
        l.push_back("The level in dB over the fader, held before the first point and after the last, a straight line between.");
        // The preset and the rides flag together choose one of four sentences. Only this preset's
        // sentences speak of the mixes, and the Live Set envelope is mentioned only when the rides
        // are not already in the track files, where they would otherwise count twice.
        if (pellor)
            l.push_back(ridesIntoStems ? "The track files are printed through their level rides, as are the mixes."
                                       : "The mixes are printed through the rides; the track files are the recordings, "
                                         "and in the Live Set each level ride is drawn as an envelope on the track's volume.");
        else
            l.push_back(ridesIntoStems ? "The track files are printed through their level rides."
                                       : "The track files are the recordings; the rides are listed here for the mix.");
    }

    // Set only when there is a master, it names a target and that name is known. A target
    // therefore implies a master, which the later blocks rely on; an unknown name just drops the
    // "Matched to" wording.
    const std::optional<LoudnessTarget> target =
        master && master->target ? LoudnessTarget::named(*master->target) : std::nullopt;
    if (master) {
        l.push_back("");
        l.push_back("MASTER");
        l.push_back("  " + master->summary());
        if (target)
            l.push_back("  Matched to " + target->title() + ": the gain above is what brought the mix there.");
        // Both readings must be present, as both are dereferenced in the one sentence; with either
        // absent the line is left out and the rest of the block stays.
        if (masterLoudness && masterLoudness->integratedLUFS && masterLoudness->truePeakDBTP)
            l.push_back("  The reference mix measures " + LoudnessTarget::number(*masterLoudness->integratedLUFS, 1, true) +
                        " LUFS, true peak " + LoudnessTarget::number(*masterLoudness->truePeakDBTP, 1, true) + " dBTP.");
        l.push_back("The reference mix is printed through the master (an EQ, the glue, the gain, a true-peak ceiling);");
        l.push_back("the track files and the returns are not, so in the Live Set they play the mix before the master.");
    }

    if (!boarded.empty()) {
        l.push_back("");
        l.push_back("BOARDS");
        for (const auto& b : boarded)
            l.push_back("  " + b);
        // Outside the drums preset the stems choice is not consulted: boarded tracks are always
        // described as exported through their boards. Only the drums preset tells wet, both and
        // dry apart.
        if (!pellor || stems == ExportStems::wet)
            l.push_back("These tracks are exported through their boards.");
        else if (stems == ExportStems::both)
            l.push_back("These tracks are exported through their boards; the files marked (dry) are the recordings.");
        else
            l.push_back("These tracks are exported as recorded; only the reference mix carries the boards.");
    }

    // Absent and empty differ: absent means no such block, while an empty list prints it with
    // "without any track left out".
    if (leftOut) {
        l.push_back("");
        l.push_back("FOR SYNC");
        l.push_back("Reference mix (no vocals).wav is the reference mix without " +
                    (leftOut->empty() ? std::string("any track left out") : joined(*leftOut, ", ")) + ":");
        l.push_back("the same levels and pans, for a picture that has its own voice.");
    }

    if (distroKid) {
        l.push_back("");
        l.push_back("FOR DISTROKID");
        l.push_back(*distroKid + " is the reference mix as a stereo " + std::to_string(exportedBitDepth) + "-bit WAV at " +
                    rate + " Hz, the file DistroKid");
        // Three endings: no master says that it is not mastered, a master without a known target
        // stops after "the master above", and one with a target adds its name.
        if (!master)
            l.push_back("takes (WAV up to 24-bit / 96 kHz). It is not mastered: the master is off, so nothing brings it to a loudness target.");
        else
            l.push_back("takes (WAV up to 24-bit / 96 kHz). It is mastered: through the master above" +
                        (target ? ", matched to " + target->name : std::string()) + ".");
    }

    if (!song.notes.empty()) {
        l.push_back("");
        l.push_back("NOTES");
        // Notes go in as a single entry, so line breaks inside them are kept and their lines are
        // not indented.
        l.push_back(song.notes);
    }

    // The empty last entry makes the join put a line feed after the last real line.
    l.push_back("");
    return joined(l, "\n");
}

} // namespace RuruvavOzed::Exporter
