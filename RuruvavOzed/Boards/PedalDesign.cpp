/*
 * Models a pedal as a row of voices and turns knob positions into one sounding profile. A design
 * is made directly or by blend, which first evens out the capture levels, and is stored as JSON in
 * its capture folder. PedalKnobs decides which knobs a design shows and maps their positions: the
 * voice knob picks a point along the row, where voice() mixes the two neighbours, and the others
 * become offsets around the middle position.
 */
#include "RuruvavOzed/Boards/PedalDesign.h"

#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/JSONFields.h"

#include <nlohmann/json.hpp>

#include <QDateTime>

#include <cmath>

namespace RuruvavOzed {
namespace {

// Used for frequencies, so that equal steps of `t` are equal ratios: halfway from 100 to 400 Hz is
// 200, where a straight line gives 250. With a zero or negative end the ratio has no use, and it
// falls back to the straight line.
double geometric(double a, double b, double t) { return a > 0 && b > 0 ? a * std::pow(b / a, t) : a + t * (b - a); }
double linear(double a, double b, double t) { return a + t * (b - a); }

} // namespace

std::string PedalDesign::now() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString(); }

PedalDesign::PedalDesign(std::string id, std::string name, std::vector<PedalProfile> voices, std::string note)
    : id(std::move(id)), name(std::move(name)), voices(std::move(voices)), note(std::move(note)), createdAt(now()) {}

PedalDesign PedalDesign::blend(std::string id, std::string name, std::vector<PedalProfile> voices,
                               const PedalProfile& reference, std::string note) {
    for (PedalProfile& v : voices) {
        // Evens out captures made at different levels. A voice with a dry level of -20 against a
        // reference of -26 gets 6 dB more drive; a wet level of -12 against -18 lowers its output
        // by 6 dB. The two differences run in opposite directions on purpose. A level missing on
        // either side leaves that setting alone.
        if (v.dryLevelDBFS && reference.dryLevelDBFS) v.driveDB += *v.dryLevelDBFS - *reference.dryLevelDBFS;
        if (v.wetLevelDBFS && reference.wetLevelDBFS) v.levelDB += *reference.wetLevelDBFS - *v.wetLevelDBFS;
    }
    return PedalDesign(std::move(id), std::move(name), std::move(voices), std::move(note));
}

// A missing file, broken JSON and a wrong field all give the same empty result.
std::optional<PedalDesign> PedalDesign::load(const CaptureFolder& folder) {
    try {
        return nlohmann::json::parse(AtomicFile::read(folder.root / fileName)).get<PedalDesign>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string PedalDesign::encode() const { return nlohmann::json(*this).dump(); }

void PedalDesign::save(const CaptureFolder& folder) const {
    try {
        // The folder may not exist yet. Any standard exception from here on, encoding included,
        // leaves as a PedalProfileError, so callers have one type to catch.
        std::filesystem::create_directories(folder.root);
        AtomicFile::write(folder.root / fileName, encode());
    } catch (const std::exception& e) {
        throw PedalProfileError(e.what());
    }
}

PedalProfile PedalDesign::voice(double at) const {
    const size_t n = voices.size();
    // Without voices there is nothing to mix, so a plain profile under the design's own id and
    // name is returned.
    if (n == 0) {
        PedalProfile p;
        p.version = 1;
        p.id = id;
        p.name = name;
        p.rate = 48000;
        p.preHighPassHz = 0;
        p.preLowPassHz = 20000;
        p.asymmetry = 1;
        return p;
    }
    // `at` runs from 0 to n - 1. NaN must be caught first, because clamp would pass it through and
    // converting it to size_t is undefined.
    double x = std::isnan(at) ? 0 : std::clamp(at, 0.0, double(n - 1));
    // Has to come before the next line, where n - 2 would wrap round for a single voice.
    if (n == 1) return voices[0];
    // Keeps i + 1 inside the list. With three voices and x at 2, i is 1 and t is 1, which returns
    // the last voice below.
    const size_t i = std::min(n - 2, size_t(x));
    const double t = x - double(i);
    // Next to a whole position the stored voice is returned as it is, with its own id and name.
    if (t <= 0.0005) return voices[i];
    if (t >= 0.9995) return voices[i + 1];
    const PedalProfile &a = voices[i], &b = voices[i + 1];
    // Starts as the lower voice, so fields not mixed below, such as id and name, stay that
    // voice's.
    PedalProfile p = a;
    p.preHighPassHz = geometric(a.preHighPassHz, b.preHighPassHz, t);
    p.preLowPassHz = geometric(a.preLowPassHz, b.preLowPassHz, t);
    p.driveDB = linear(a.driveDB, b.driveDB, t);
    p.bias = linear(a.bias, b.bias, t);
    p.asymmetry = linear(a.asymmetry, b.asymmetry, t);
    p.hardness = linear(a.hardness, b.hardness, t);
    p.levelDB = linear(a.levelDB, b.levelDB, t);
    if (a.second && b.second) {
        p.second->highPassHz = geometric(a.second->highPassHz, b.second->highPassHz, t);
        p.second->lowPassHz = geometric(a.second->lowPassHz, b.second->lowPassHz, t);
        p.second->driveDB = linear(a.second->driveDB, b.second->driveDB, t);
        p.second->hardness = linear(a.second->hardness, b.second->hardness, t);
    } else {
        // With a second stage on one side only there is nothing to mix, so the nearer voice
        // decides whether there is one.
        p.second = t > 0.5 ? b.second : a.second;
    }
    // Samples can be mixed one by one only when both responses share a rate and a delay. The
    // shorter one counts as zero past its end, so lengths 3 and 5 give 5. At t = 0.25, samples 0.8
    // and 0.4 give 0.7.
    if (a.rate == b.rate && a.postDelay == b.postDelay) {
        p.post.assign(std::max(a.post.size(), b.post.size()), 0.0f);
        const float tf = float(t);
        for (size_t k = 0; k < p.post.size(); ++k) {
            const float ak = k < a.post.size() ? a.post[k] : 0.0f, bk = k < b.post.size() ? b.post[k] : 0.0f;
            p.post[k] = ak + tf * (bk - ak);
        }
    } else if (t > 0.5) {
        // Response, delay and rate are taken together, since each makes sense only with the
        // others. At or below the midpoint `p` already holds the lower voice's.
        p.post = b.post;
        p.postDelay = b.postDelay;
        p.rate = b.rate;
    }
    return p;
}

namespace PedalKnobs {

std::string title(PedalKnob knob) {
    switch (knob) {
    case PedalKnob::fuzz: return "Fuzz";
    case PedalKnob::tone: return "Tone";
    case PedalKnob::volume: return "Volume";
    case PedalKnob::voice: return "Voice";
    case PedalKnob::sputter: return "Sputter";
    case PedalKnob::octave: return "Octave";
    case PedalKnob::gate: return "Gate";
    }
    return "";
}

// Derived from the title, so changing a title changes the identifier too. It stays "fuzz" on drive
// designs, where name() shows "Drive".
std::string identifier(PedalKnob knob) {
    std::string text = title(knob);
    // The cast matters because tolower is undefined for negative char values.
    for (char& c : text) c = char(std::tolower(uint8_t(c)));
    return text;
}

std::string name(PedalKnob knob, const PedalDesign& design) {
    if (knob == PedalKnob::fuzz && design.kind == std::optional<std::string>("drive")) return "Drive";
    return title(knob);
}

// The first match wins: drive, then a first voice with fold, then one with a gate, then the rest.
// Voice appears only with more than one voice, and not on fold or gate designs.
std::vector<PedalKnob> shown(const PedalDesign& design) {
    using K = PedalKnob;
    const bool many = design.voices.size() > 1;
    if (design.kind == std::optional<std::string>("drive"))
        return many ? std::vector<K>{K::fuzz, K::tone, K::volume, K::voice} : std::vector<K>{K::fuzz, K::tone, K::volume};
    if (!design.voices.empty() && design.voices[0].fold) return {K::fuzz, K::tone, K::volume, K::octave};
    if (!design.voices.empty() && design.voices[0].gateDB) return {K::fuzz, K::tone, K::volume, K::gate};
    return many ? std::vector<K>{K::fuzz, K::tone, K::volume, K::voice, K::sputter}
                : std::vector<K>{K::fuzz, K::tone, K::volume, K::sputter};
}

Setting setting(const PedalDesign& design, const std::vector<float>& positions) {
    // Positions are indexed by the knob's enum value, so reordering PedalKnob would change what a
    // stored list means. A position missing from the list reads as 5, the middle, which leaves its
    // offset at zero; NaN reads as 0.
    const auto p = [&](PedalKnob k) -> double {
        const size_t i = size_t(k);
        if (i >= positions.size()) return 5;
        const float v = positions[i];
        return std::isnan(v) ? 0 : std::clamp(double(v), 0.0, 10.0);
    };
    const double n = double(design.voices.size());
    // Spreads the 0 to 10 travel over the row of voices: with three voices, 5 gives 0.5 * 2 = 1,
    // exactly the second voice.
    Setting s{design.voice(p(PedalKnob::voice) / 10 * std::max(n - 1, 0.0)), {}};
    // Offsets are zero at 5 and grow evenly to both sides: fuzz at 7 adds 10 dB of drive, volume
    // at 3 takes away 8 dB and tone at 10 tilts by 12 dB.
    s.turn.driveDB = (p(PedalKnob::fuzz) - 5) * 5;
    s.turn.levelDB = (p(PedalKnob::volume) - 5) * 4;
    s.turn.tiltDB = (p(PedalKnob::tone) - 5) * 2.4;
    s.turn.bias = (p(PedalKnob::sputter) - 5) * 0.12;
    s.turn.fold = (p(PedalKnob::octave) - 5) * 0.2;
    s.turn.gateDB = positions.size() > size_t(PedalKnob::gate) ? (p(PedalKnob::gate) - 5) * 3 : 0;
    return s;
}

} // namespace PedalKnobs

void to_json(nlohmann::json& json, const PedalDesign& d) {
    nlohmann::json voices = nlohmann::json::array();
    // Voices pass through PedalProfile's own text form, so their format is defined there alone;
    // from_json takes the same way back.
    for (const PedalProfile& v : d.voices) voices.push_back(nlohmann::json::parse(v.encode()));
    json = nlohmann::json{{"version", d.version}, {"id", d.id},   {"name", d.name},
                          {"voices", voices},     {"note", d.note}, {"createdAt", d.createdAt}};
    if (d.kind) json["kind"] = *d.kind;
}

void from_json(const nlohmann::json& json, PedalDesign& d) {
    if (!json.is_object()) throw JSONFields::DecodingError("design.json is not an object");
    const auto& version = JSONFields::required(json, "version");
    // Only whole numbers pass; without this check get<int> would quietly cut 1.5 down to 1.
    if (!version.is_number_integer()) throw JSONFields::DecodingError("\"version\" is not a whole number");
    d.version = version.get<int>();
    d.id = JSONFields::text(json, "id");
    d.name = JSONFields::text(json, "name");
    d.note = JSONFields::text(json, "note");
    d.createdAt = JSONFields::text(json, "createdAt");
    const auto& voices = JSONFields::required(json, "voices");
    if (!voices.is_array()) throw JSONFields::DecodingError("\"voices\" is not a list");
    d.voices.clear();
    for (const auto& v : voices) {
        auto profile = PedalProfile::decode(v.dump());
        // One bad voice rejects the whole design, since dropping it would shift the voices after
        // it along the voice knob.
        if (!profile) throw JSONFields::DecodingError("a voice is not a profile");
        d.voices.push_back(std::move(*profile));
    }
    d.kind.reset();
    const auto kind = json.find("kind");
    if (kind != json.end() && !kind->is_null()) {
        if (!kind->is_string()) throw JSONFields::DecodingError("\"kind\" is not text");
        d.kind = kind->get<std::string>();
    }
}

} // namespace RuruvavOzed
