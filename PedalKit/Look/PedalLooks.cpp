/*
 * Finds the look for a pedal name. The name becomes a slug, the slug is carried over any rename,
 * and the resulting id is offered to the look table; without a table look, one is composed from
 * the family's colours, knob style and legends. The rename list feeds both the id map here and the
 * type words in PedalTypes, so an entry added to it affects both.
 */
#include "PedalKit/Look/PedalLooks.h"

#include "PedalKit/Look/PedalTypes.h"

#include <cctype>

namespace PedalKit::PedalLooks {

const std::vector<std::pair<QString, QString>>& renamed() {
    // The look table's renamed pedals belong to the face art; this build carries none yet, so
    // every name is already current.
    static const std::vector<std::pair<QString, QString>> table;
    return table;
}

QString currentName(const QString& name, const std::vector<std::pair<QString, QString>>& renames) {
    // The first matching entry wins and its result is not looked up again, so chained renames are
    // not followed here.
    for (const auto& [former, current] : renames)
        if (name.compare(former, Qt::CaseInsensitive) == 0) return current;
    return name;
}

// Big  Fuzz! first becomes big-fuzz- and then big-fuzz once the outer hyphens are trimmed.
std::string slug(std::string_view name) {
    const QString lower = QString::fromUtf8(name.data(), qsizetype(name.size())).toLower();
    std::string out;
    for (char32_t c : lower.toStdU32String()) {
        // The range test must come first, because isalnum is defined only for unsigned char values
        // and EOF. Letters outside ASCII therefore count as separators.
        if (c <= 127 && std::isalnum(int(c)))
            out += char(c);
        else if (out.empty() || out.back() != '-')
            out += '-';
    }
    const auto first = out.find_first_not_of('-');
    if (first == std::string::npos)
        return "pedal";
    return out.substr(first, out.find_last_not_of('-') - first + 1);
}

// Built on the first call from the renames known then, and shared by all later calls.
const std::map<std::string, std::string>& formerIDs() {
    static const std::map<std::string, std::string> ids = [] {
        std::map<std::string, std::string> m;
        for (const auto& [former, current] : renamed())
            m[slug(former.toStdString())] = slug(current.toStdString());
        return m;
    }();
    return ids;
}

std::string id(std::string_view name) {
    const std::string own = slug(name);
    const auto it = formerIDs().find(own);
    return it == formerIDs().end() ? own : it->second;
}

} // namespace PedalKit::PedalLooks


namespace PedalKit::PedalLooks {

std::optional<PedalLook> look(std::string_view) { return std::nullopt; }

namespace {

struct FamilyLook {
    std::uint32_t body, ink, accent, cap;
    KnobStyle knob;
    const char* knobs[3];
};

FamilyLook familyLook(PedalFamily family) {
    switch (family) {
    case PedalFamily::fuzz: return {0x2E7D32, 0xF4F1E8, 0xF2C14E, 0x161616, KnobStyle::skirted, {"VOLUME", "TONE", "FUZZ"}};
    case PedalFamily::drive: return {0xC9A227, 0x1A1A1A, 0x8C1C13, 0x161616, KnobStyle::skirted, {"LEVEL", "TONE", "DRIVE"}};
    case PedalFamily::delay: return {0x2C6FB7, 0xFFFFFF, 0xE8E2D0, 0xE9E9E9, KnobStyle::pointer, {"MIX", "TIME", "REPEATS"}};
    case PedalFamily::reverb: return {0x5B3A8C, 0xFFFFFF, 0xC9B6E4, 0xE9E9E9, KnobStyle::fluted, {"MIX", "DECAY", "TONE"}};
    case PedalFamily::modulation: return {0x1F8A8A, 0xFFFFFF, 0xF2C14E, 0x161616, KnobStyle::dial, {"RATE", "DEPTH", "MIX"}};
    case PedalFamily::dynamics: return {0xB3261E, 0xFFFFFF, 0xEDE6D6, 0x161616, KnobStyle::capped, {"LEVEL", "SUSTAIN", "ATTACK"}};
    case PedalFamily::filter: return {0xE8771A, 0x111111, 0x2C2C2C, 0x161616, KnobStyle::pointer, {"RANGE", "Q", "MIX"}};
    case PedalFamily::pitch: return {0x3A3F8C, 0xFFFFFF, 0x9FC3E8, 0xE9E9E9, KnobStyle::fluted, {"SHIFT", "MIX", "TONE"}};
    case PedalFamily::other: break;
    }
    return {0x1C1C1C, 0xF4F1E8, 0xC8A24A, 0x161616, KnobStyle::skirted, {"LEVEL", "TONE", "GAIN"}};
}

} // namespace

PedalLook look(const QString& name, PedalFamily family, const std::optional<QStringList>& knobNames) {
    // The id is a std::string, so this picks the one-argument overload above rather than calling
    // itself.
    if (auto table = look(id(name.toStdString()))) return *table;
    const FamilyLook plain = familyLook(family);
    PedalLook made = PedalLook::made(name);
    made.family = family;
    made.body = plain.body;
    made.ink = plain.ink;
    made.accent = plain.accent;
    made.cap = plain.cap;
    made.knob = plain.knob;
    // An empty list given by the caller is kept and means no knobs; only a missing list brings in
    // the family's three legends.
    if (knobNames) {
        made.knobs = *knobNames;
    } else {
        for (const char* knob : plain.knobs) made.knobs.append(QString::fromLatin1(knob));
    }
    const auto count = made.knobs.size();
    // Five knobs give the wide box, seven the large one; zero to three stay on the small box.
    made.box = count <= 3 ? PedalBox::small : count <= 6 ? PedalBox::wide : PedalBox::large;
    // A name without a type word gets an empty tag, which prints nothing.
    made.tag = PedalTypes::of(name).value_or(QString()).toUpper();
    return made;
}

} // namespace PedalKit::PedalLooks
