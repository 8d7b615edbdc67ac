/*
 * Keeps the sources in one hand-written table and derives the rest from it. The flat preset list
 * copies the groups in order, the icon list is drawn from the flat list, and lookup by id scans
 * it. Each list is a function-local static, built once on first use even with several threads
 * calling, and not changed afterwards, so the references and pointers handed out stay valid while
 * the program runs.
 */
#include "RuruvavOzed/Sources/SourceCatalog.h"

namespace RuruvavOzed::SourceCatalog {

const std::vector<Group>& groups() {
    static const std::vector<Group> table = {
        {"Voice",
         {{"vocals", "Vocals", "sf:music.mic"},
          {"backing-vocals", "Backing vocals", "sf:person.2.wave.2"},
          {"talkback", "Talkback", "sf:mic"}}},
        {"Guitar and bass",
         {{"electric-guitar", "Electric guitar", "sf:guitars"},
          {"acoustic-guitar", "Acoustic guitar", "sf:guitars"},
          {"bass", "Bass", "sf:guitars"},
          {"guitar-amp", "Guitar amp", "sf:amplifier"}}},
        {"Drums",
         {{"kick", "Kick", "jz:kick"},
          {"snare", "Snare", "jz:snare"},
          {"hi-hat", "Hi-hat", "jz:hihat"},
          {"rack-tom", "Rack tom", "jz:tom"},
          {"floor-tom", "Floor tom", "jz:floortom"},
          {"overheads", "Overheads", "jz:cymbal"},
          {"room", "Room", "sf:dot.radiowaves.left.and.right"}}},
        {"Keys and other",
         {{"keys", "Keys", "sf:pianokeys"},
          {"synth", "Synth", "sf:pianokeys.inverse"},
          {"percussion", "Percussion", "sf:hands.clap"},
          {"line-in", "Line in", "sf:cable.connector"}}},
    };
    return table;
}

const std::vector<SourcePreset>& all() {
    static const std::vector<SourcePreset> presets = [] {
        std::vector<SourcePreset> out;
        for (const Group& group : groups()) out.insert(out.end(), group.presets.begin(), group.presets.end());
        return out;
    }();
    return presets;
}

// Starts from the waveform and adds each icon when first met, under that preset's label.
const std::vector<IconChoice>& icons() {
    static const std::vector<IconChoice> choices = [] {
        std::vector<IconChoice> out{{"sf:waveform", "Waveform"}};
        for (const SourcePreset& preset : all()) {
            bool seen = false;
            for (const IconChoice& choice : out) seen = seen || choice.icon == preset.icon;
            if (seen) continue;
            // The three string instruments share one picture, named for all of them.
            out.push_back({preset.icon, preset.icon == "sf:guitars" ? "Guitar" : preset.label});
        }
        return out;
    }();
    return choices;
}

// The id must match exactly, letter case included; an unknown one gives nullptr, so check before
// use.
const SourcePreset* preset(const std::string& id) {
    for (const SourcePreset& p : all())
        if (p.id == id) return &p;
    return nullptr;
}

} // namespace RuruvavOzed::SourceCatalog
