/*
 * Turns form input or JSON into a pedal record whose lists fit together, and supplies the texts
 * and short codes derived from it. There are two ways in: make() repairs what it is given, while
 * from_json() refuses a record that breaks the rules. Both lead to the same guarantees about
 * knobs, gridded indices and rest positions, which keepsInvariants() checks. Enum values travel as
 * text ids, looked up in tables that are indexed by the enum value.
 */
#include "RuruvavOzed/Capture/CapturePedal.h"

#include "PedalKit/Look/PedalLooks.h"

#include "RuruvavOzed/Capture/CaptureFolder.h"

#include <QChar>
#include <QString>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <set>

namespace RuruvavOzed {

namespace {

// The order of entries in these tables must follow the enumerators: the id, title and note
// functions index by enum value, and caseNamed() turns a table index back into one.
constexpr std::array<std::string_view, 5> familyIDs = {"fuzz", "drive", "boost", "octave", "other"};
constexpr std::array<std::string_view, 5> familyTitles = {"Fuzz", "Drive", "Boost", "Octave", "Other"};
constexpr std::array<std::string_view, 2> modeIDs = {"reamp-box", "direct"};
constexpr std::array<std::string_view, 2> modeTitles = {"Reamp box", "Direct"};
constexpr std::array<std::string_view, 2> modeNotes = {
    "The output goes through a reamp box, which brings it down to a guitar's level.",
    "The output goes straight into the pedal. The level is calibrated; the impedance is a line "
    "output's, not a pickup's, and the capture is labelled direct."};

// Finds the JSON text in the table and casts its index to the enum, so "boost" at index 2 becomes
// the third enumerator. A value that is not a string makes the JSON library throw its own type
// error; an unlisted string throws CaptureFormatError.
template <typename E, std::size_t N>
E caseNamed(const nlohmann::json& j, const std::array<std::string_view, N>& ids, const char* what)
{
    const auto text = j.get<std::string>();
    for (std::size_t i = 0; i < N; ++i)
        if (ids[i] == text)
            return E(i);
    throw CaptureFormatError(std::string("unknown ") + what + " \"" + text + "\"");
}

bool isTrimmedSpace(QChar c)
{
    // Separator_Space covers the no-break space as well as the plain one. Line feeds and the
    // Unicode line separators belong to other categories and therefore stay.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

} // namespace

std::string_view id(CaptureFamily family) { return familyIDs[std::size_t(family)]; }
std::string_view title(CaptureFamily family) { return familyTitles[std::size_t(family)]; }
std::string_view id(CaptureMode mode) { return modeIDs[std::size_t(mode)]; }
std::string_view title(CaptureMode mode) { return modeTitles[std::size_t(mode)]; }
std::string_view note(CaptureMode mode) { return modeNotes[std::size_t(mode)]; }
std::string_view id(CapturePedalKind) { return "captures-only"; }
std::string_view title(CapturePedalKind) { return "Captures only"; }
std::string_view note(CapturePedalKind)
{
    return "This pedal holds the recordings of your hardware. It has no sound of its own on the board, "
           "and it is not an exact copy of the pedal: it is the raw material a model is built from.";
}

void to_json(nlohmann::json& j, CaptureFamily family) { j = id(family); }
void from_json(const nlohmann::json& j, CaptureFamily& family)
{
    family = caseNamed<CaptureFamily>(j, familyIDs, "family");
}
void to_json(nlohmann::json& j, CaptureMode mode) { j = id(mode); }
void from_json(const nlohmann::json& j, CaptureMode& mode) { mode = caseNamed<CaptureMode>(j, modeIDs, "mode"); }
void to_json(nlohmann::json& j, CapturePedalKind kind) { j = id(kind); }
void from_json(const nlohmann::json& j, CapturePedalKind& kind)
{
    kind = caseNamed<CapturePedalKind>(j, std::array<std::string_view, 1>{"captures-only"}, "pedal kind");
}

std::string CapturePedal::trimmed(std::string_view text)
{
    // Decoding to UTF-16 first lets a space that takes several UTF-8 bytes be tested as one
    // character. Trimming stops at the first character that is kept, so the space before a final
    // line feed survives.
    const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    qsizetype begin = 0, end = s.size();
    while (begin < end && isTrimmedSpace(s[begin]))
        ++begin;
    while (end > begin && isTrimmedSpace(s[end - 1]))
        --end;
    return s.mid(begin, end - begin).toStdString();
}

std::string CapturePedal::slug(std::string_view name)
{
    return PedalKit::PedalLooks::slug(name);
}

bool CapturePedal::isOnlyANumber(std::string_view text)
{
    const auto t = trimmed(text);
    // An empty or blank text is not a number.
    if (t.empty())
        return false;
    bool ok = false;
    // Accepts whatever Qt parses as a double, so "-2.5" and "1e3" count as numbers and "5 turns"
    // does not.
    QString::fromStdString(t).toDouble(&ok);
    return ok;
}

CapturePedal CapturePedal::make(std::optional<std::string> id, std::string_view name, CaptureFamily family,
                                const std::vector<std::string>& knobNames, const std::vector<int>& gridded,
                                const std::vector<int>& rest, std::string paint, CaptureMode mode)
{
    CapturePedal p;
    p.name = trimmed(name);
    if (p.name.empty())
        p.name = "My pedal";
    // A supplied id is taken unchanged; otherwise the slug comes from the trimmed name, or from
    // the substitute name when that was blank.
    p.id = id ? std::move(*id) : slug(p.name);
    // Blank names are dropped and names past the sixth ignored. The indices in gridded and the
    // entries of rest are then read against this shortened list: with "Gain", " ", "Tone", index 1
    // means Tone.
    for (const auto& knob : knobNames) {
        auto t = trimmed(knob);
        if (!t.empty() && int(p.knobNames.size()) < maxKnobs)
            p.knobNames.push_back(std::move(t));
    }
    const int knobs = int(p.knobNames.size());
    // Keeps the caller's order, which later decides which knob varies slowest in the grid. With
    // three knobs, {2, 2, 7, 0} becomes {2, 0}.
    for (int i : gridded)
        if (i >= 0 && i < knobs && std::find(p.gridded.begin(), p.gridded.end(), i) == p.gridded.end()
            && int(p.gridded.size()) < maxGridded)
            p.gridded.push_back(i);
    // Produces one entry per kept knob: missing positions become 5 and the others are clamped to
    // the dial. With three knobs, {12} becomes {10, 5, 5}.
    for (int j = 0; j < knobs; ++j)
        p.rest.push_back(std::clamp(j < int(rest.size()) ? rest[std::size_t(j)] : 5, dialLow, dialHigh));
    p.family = family;
    p.paint = std::move(paint);
    p.mode = mode;
    return p;
}

// Gives a knob the shortest prefix of its slug's letters that no earlier knob has taken, so Tone,
// Treble, Tone yield "t", "tr", "to". Codes depend on knob order, so reordering the knobs can
// change run names.
std::vector<std::string> CapturePedal::knobCodes() const
{
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < knobNames.size(); ++i) {
        std::string letters;
        // Digits are left out because run names put the position's digits straight after the code.
        for (char c : slug(knobNames[i]))
            if (c != '-' && !std::isdigit(static_cast<unsigned char>(c)))
                letters += c;
        std::string code;
        for (std::size_t n = 1; n <= letters.size() && code.empty(); ++n) {
            auto prefix = letters.substr(0, n);
            if (std::find(codes.begin(), codes.end(), prefix) == codes.end())
                code = std::move(prefix);
        }
        // Reached when the slug has no letters or all its prefixes are taken. The letter comes
        // from the knob's index, so index 1 gives "kb".
        if (code.empty())
            code = std::string("k") + char('a' + int(i % 26));
        codes.push_back(std::move(code));
    }
    return codes;
}

std::map<std::string, int> CapturePedal::settings(const std::vector<int>& positions) const
{
    std::map<std::string, int> out;
    for (std::size_t i = 0; i < knobNames.size() && i < positions.size(); ++i)
        out[knobNames[i]] = positions[i];
    return out;
}

bool CapturePedal::keepsInvariants() const
{
    // The id is not checked here; from_json() tests it separately.
    if (trimmed(name).empty() || int(knobNames.size()) > maxKnobs || int(gridded.size()) > maxGridded
        || rest.size() != knobNames.size())
        return false;
    for (const auto& knob : knobNames)
        if (trimmed(knob).empty())
            return false;
    std::set<int> seen;
    // The insert reports false for an index already seen, which rejects duplicates along with
    // indices outside the knob list.
    for (int g : gridded)
        if (g < 0 || g >= int(knobNames.size()) || !seen.insert(g).second)
            return false;
    return std::all_of(rest.begin(), rest.end(), [](int r) { return r >= dialLow && r <= dialHigh; });
}

void to_json(nlohmann::json& j, const CapturePedal& p)
{
    j = nlohmann::json{{"id", p.id},     {"name", p.name},       {"family", p.family},
                       {"knobNames", p.knobNames}, {"gridded", p.gridded}, {"rest", p.rest},
                       {"paint", p.paint}, {"mode", p.mode}};
}

// A missing key throws from at(). The checks run after the fields are filled, so on an exception p
// may already hold some or all of the new values.
void from_json(const nlohmann::json& j, CapturePedal& p)
{
    j.at("id").get_to(p.id);
    j.at("name").get_to(p.name);
    j.at("family").get_to(p.family);
    j.at("knobNames").get_to(p.knobNames);
    j.at("gridded").get_to(p.gridded);
    j.at("rest").get_to(p.rest);
    j.at("paint").get_to(p.paint);
    j.at("mode").get_to(p.mode);
    // The id names the pedal's folder and the plan indexes `rest` by `gridded`: a pedal that
    // breaks either would turn into a path outside the library or a read past a list.
    if (!isBareName(p.id))
        throw CaptureFormatError("the pedal's id is not a folder name");
    // Nothing is repaired at this point: a rest position of 11, which make() would clamp to 10, is
    // refused.
    if (!p.keepsInvariants())
        throw CaptureFormatError("the pedal's knobs do not fit together");
}

} // namespace RuruvavOzed
