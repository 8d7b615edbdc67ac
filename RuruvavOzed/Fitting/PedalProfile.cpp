/*
 * Turns a pedal profile into JSON text and back, stores it in a folder, and converts it into the
 * parameter block the kernel runs on. Saving encodes the whole profile before it touches the disk,
 * then hands the bytes to AtomicFile; loading reads the file whole and passes the text to the
 * decoder. The two directions treat bad data differently: writing throws PedalProfileError with a
 * message, while reading gives an empty optional. Filter taps and their delay are stored at the
 * profile's own rate and converted each time settings for another sample rate are asked for, so
 * the profile itself stays unchanged.
 */
#include "RuruvavOzed/Fitting/PedalProfile.h"

#include "RuruvavOzed/Song/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

namespace RuruvavOzed {

namespace {

using nlohmann::json;

// ---- writing --------------------------------------------------------------------------------

template <typename T>
std::string shortestNumber(T value)
{
    // JSON has no notation for infinity or NaN, so such a value has to stop the encoding here.
    if (!std::isfinite(value))
        throw PedalProfileError("The profile holds a number that is not finite.");
    char buffer[64];
    // Without a format argument to_chars gives the shortest text that reads back as the same value
    // of type T, whatever the locale. For a double or float that fits easily in 64 characters, so
    // the error code needs no check. A whole value loses its point: 12.0 becomes "12", which the
    // reader sees as an integer.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string quoted(const std::string& text)
{
    try {
        // With its default settings dump() throws on invalid UTF-8, which the handler below turns
        // into the profile's own error type.
        return json(text).dump(); // nlohmann leaves '/' unescaped
    } catch (const json::exception&) {
        throw PedalProfileError("The profile holds text that is not valid UTF-8.");
    }
}

// Emits one object's members in the order they are added; callers add them sorted by key.
class ObjectWriter {
public:
    // Writes the opening brace at once into a string the caller owns. A nested object gets its own
    // writer on the same string, so the outer writer must add nothing until the inner one is
    // closed.
    explicit ObjectWriter(std::string& out) : out_(out) { out_ += '{'; }
    // Destruction does not write the closing brace; close() has to be called once after the last
    // member.
    ~ObjectWriter() = default;
    void close() { out_ += '}'; }
    // Writes the separator, name and colon, then returns the output so that the caller appends
    // exactly one value. Calling it without appending a value would leave broken JSON.
    std::string& key(const char* name)
    {
        if (!first_)
            out_ += ',';
        first_ = false;
        out_ += quoted(name);
        out_ += ':';
        return out_;
    }
    void number(const char* name, double v) { key(name) += shortestNumber(v); }
    void integer(const char* name, long long v) { key(name) += std::to_string(v); }
    void text(const char* name, const std::string& v) { key(name) += quoted(v); }
    // An empty optional leaves no trace, not even a null; on reading, a missing key becomes an
    // empty optional again.
    void number(const char* name, const std::optional<double>& v)
    {
        if (v)
            number(name, *v);
    }
    void text(const char* name, const std::optional<std::string>& v)
    {
        if (v)
            text(name, *v);
    }

private:
    std::string& out_;
    bool first_ = true;
};

// ---- reading --------------------------------------------------------------------------------

struct DecodeFailure {};

const json& required(const json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end())
        throw DecodeFailure{};
    return *it;
}

// A missing key and an explicit null count as the same thing. The pointer refers into the parsed
// object and is valid only as long as that object lives.
const json* optionalMember(const json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

double asDouble(const json& v)
{
    // Integers are accepted too, because the writer drops the fraction of whole values.
    if (!v.is_number())
        throw DecodeFailure{};
    return v.get<double>();
}

int asInt(const json& v)
{
    if (v.is_number_integer()) {
        const auto i = v.get<long long>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            throw DecodeFailure{};
        return int(i);
    }
    if (v.is_number_float()) { // "48000.0" still names a whole number
        const double d = v.get<double>();
        // The range is tested before the cast, since converting a double outside int's range is
        // undefined behaviour. 48000.0 passes, 48000.5 and 3e9 are refused.
        if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            throw DecodeFailure{};
        return int(d);
    }
    throw DecodeFailure{};
}

std::string asText(const json& v)
{
    if (!v.is_string())
        throw DecodeFailure{};
    return v.get<std::string>();
}

std::optional<double> optionalDouble(const json& o, const char* key)
{
    if (const json* v = optionalMember(o, key))
        return asDouble(*v);
    return std::nullopt;
}

std::optional<std::string> optionalText(const json& o, const char* key)
{
    if (const json* v = optionalMember(o, key))
        return asText(*v);
    return std::nullopt;
}

// Builds the profile member by member and gives up with DecodeFailure at the first required key
// that is missing or member of the wrong type, so a half-read profile never gets out. Keys it does
// not know are ignored.
PedalProfile decodeObject(const json& o)
{
    if (!o.is_object())
        throw DecodeFailure{};
    PedalProfile p;
    p.version = asInt(required(o, "version"));
    p.id = asText(required(o, "id"));
    p.name = asText(required(o, "name"));
    p.source = optionalText(o, "source");
    p.run = optionalText(o, "run");
    const json& settings = required(o, "settings");
    if (!settings.is_object())
        throw DecodeFailure{};
    for (const auto& [key, value] : settings.items())
        p.settings[key] = asInt(value);
    p.mode = optionalText(o, "mode");
    p.rate = asInt(required(o, "rate"));
    p.preHighPassHz = asDouble(required(o, "preHighPassHz"));
    p.preLowPassHz = asDouble(required(o, "preLowPassHz"));
    p.driveDB = asDouble(required(o, "driveDB"));
    p.bias = asDouble(required(o, "bias"));
    p.asymmetry = asDouble(required(o, "asymmetry"));
    p.hardness = asDouble(required(o, "hardness"));
    // The second stage may be absent, but once present it needs all four values; the same holds
    // for the required members of "fit" below.
    if (const json* s = optionalMember(o, "second")) {
        if (!s->is_object())
            throw DecodeFailure{};
        p.second = PedalProfile::SecondStage{asDouble(required(*s, "highPassHz")), asDouble(required(*s, "lowPassHz")),
                                             asDouble(required(*s, "driveDB")), asDouble(required(*s, "hardness"))};
    }
    p.cleanDB = optionalDouble(o, "cleanDB");
    p.levelDB = asDouble(required(o, "levelDB"));
    const json& post = required(o, "post");
    if (!post.is_array())
        throw DecodeFailure{};
    // The cap limits the memory reserved up front to 1,048,576 taps; a longer array is still read
    // and the vector grows as needed.
    p.post.reserve(std::min<size_t>(post.size(), 1u << 20));
    for (const json& tap : post)
        p.post.push_back(float(asDouble(tap)));
    p.postDelay = asInt(required(o, "postDelay"));
    if (const json* f = optionalMember(o, "fit")) {
        if (!f->is_object())
            throw DecodeFailure{};
        PedalProfile::Fit fit;
        fit.explained = asDouble(required(*f, "explained"));
        fit.fittedError = asDouble(required(*f, "fittedError"));
        fit.error = asDouble(required(*f, "error"));
        fit.bandErrorDB = asDouble(required(*f, "bandErrorDB"));
        fit.levelErrorDB = asDouble(required(*f, "levelErrorDB"));
        fit.date = asText(required(*f, "date"));
        if (const json* s = optionalMember(*f, "sweepErrorDB")) {
            if (!s->is_array())
                throw DecodeFailure{};
            std::vector<double> values;
            for (const json& v : *s)
                values.push_back(asDouble(v));
            fit.sweepErrorDB = std::move(values);
        }
        p.fit = std::move(fit);
    }
    p.dryLevelDBFS = optionalDouble(o, "dryLevelDBFS");
    p.wetLevelDBFS = optionalDouble(o, "wetLevelDBFS");
    p.fold = optionalDouble(o, "fold");
    p.gateDB = optionalDouble(o, "gateDB");
    p.gateReleaseMs = optionalDouble(o, "gateReleaseMs");
    return p;
}

void writeAtomically(const std::filesystem::path& target, const std::string& bytes)
{
    try {
        AtomicFile::write(target, bytes);
    } catch (const std::filesystem::filesystem_error& error) {
        // Callers of save() thus meet one error type for bad values, folder trouble and file
        // system errors during the write.
        throw PedalProfileError("Could not write " + target.string() + ": " + error.code().message());
    }
}

} // namespace

std::filesystem::path PedalProfile::url(const std::filesystem::path& folderRoot)
{
    return folderRoot / fileName;
}

// Members are added by hand in byte order of their keys, so equal profiles give identical text. A
// new member must go in its sorted place here and be read in decodeObject as well.
std::string PedalProfile::encode() const
{
    std::string out;
    ObjectWriter o(out);
    o.number("asymmetry", asymmetry);
    o.number("bias", bias);
    o.number("cleanDB", cleanDB);
    o.number("driveDB", driveDB);
    o.number("dryLevelDBFS", dryLevelDBFS);
    if (fit) {
        ObjectWriter f(o.key("fit"));
        f.number("bandErrorDB", fit->bandErrorDB);
        f.text("date", fit->date);
        f.number("error", fit->error);
        f.number("explained", fit->explained);
        f.number("fittedError", fit->fittedError);
        f.number("levelErrorDB", fit->levelErrorDB);
        if (fit->sweepErrorDB) {
            std::string& s = f.key("sweepErrorDB");
            s += '[';
            for (size_t i = 0; i < fit->sweepErrorDB->size(); ++i)
            {
                if (i)
                    s += ',';
                s += shortestNumber((*fit->sweepErrorDB)[i]);
            }
            s += ']';
        }
        f.close();
    }
    o.number("fold", fold);
    o.number("gateDB", gateDB);
    o.number("gateReleaseMs", gateReleaseMs);
    o.number("hardness", hardness);
    o.text("id", id);
    o.number("levelDB", levelDB);
    o.text("mode", mode);
    o.text("name", name);
    {
        std::string& s = o.key("post");
        s += '[';
        for (size_t i = 0; i < post.size(); ++i)
        {
            if (i)
                s += ',';
            // Formatting as float keeps the text short: 0.1f is written as 0.1, where a double
            // would need 0.10000000149011612.
            s += shortestNumber(post[i]); // single-precision shortest form
        }
        s += ']';
    }
    o.integer("postDelay", postDelay);
    o.number("preHighPassHz", preHighPassHz);
    o.number("preLowPassHz", preLowPassHz);
    o.integer("rate", rate);
    o.text("run", run);
    if (second) {
        ObjectWriter s(o.key("second"));
        s.number("driveDB", second->driveDB);
        s.number("hardness", second->hardness);
        s.number("highPassHz", second->highPassHz);
        s.number("lowPassHz", second->lowPassHz);
        s.close();
    }
    {
        ObjectWriter s(o.key("settings"));
        for (const auto& [knob, position] : settings) // std::map: byte order
            s.integer(knob.c_str(), position);
        s.close();
    }
    o.text("source", source);
    o.integer("version", version);
    o.number("wetLevelDBFS", wetLevelDBFS);
    o.close();
    return out;
}

std::optional<PedalProfile> PedalProfile::decode(const std::string& text)
{
    // The false argument makes a syntax error return a discarded value instead of throwing.
    const json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded())
        return std::nullopt;
    try {
        return decodeObject(parsed);
    } catch (const DecodeFailure&) {
        return std::nullopt;
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

// A missing file, a read error and invalid content all give an empty optional, so the caller
// cannot tell them apart.
std::optional<PedalProfile> PedalProfile::load(const std::filesystem::path& folderRoot)
{
    std::ifstream in(url(folderRoot), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return decode(bytes.str());
}

void PedalProfile::save(const std::filesystem::path& folderRoot) const
{
    const std::string bytes = encode(); // before touching the disk: a bad value changes nothing
    std::error_code ec;
    std::filesystem::create_directories(folderRoot, ec);
    if (ec)
        throw PedalProfileError("Could not create " + folderRoot.string() + ": " + ec.message());
    writeAtomically(url(folderRoot), bytes);
}

// The post filter's delay scaled to the playing rate and rounded, plus the 24 samples of the curve
// itself. A delay of 64 at 48000 Hz becomes 58.8 at 44100 Hz, rounds to 59 and gives 83. The lower
// bound of 1 on the rate avoids a division by zero.
int PedalProfile::latency(int sampleRate) const
{
    const double converted = double(sampleRate) * double(postDelay) / double(std::max(rate, 1));
    return int(std::round(converted)) + 24;
}

std::vector<float> PedalProfile::postAt(int sampleRate) const
{
    // A profile read with a rate of 0 or less cannot be converted: its taps stay as they are.
    if (sampleRate <= 0 || sampleRate == rate || post.size() < 2 || rate <= 0)
        return post;
    // Step through the stored taps per output tap. From 48000 to 96000 Hz it is 0.5, so 1024 taps
    // become 2048; to 44100 Hz it is about 1.088 and 940 remain. The count is capped at what the
    // kernel's block can hold.
    const double c = double(rate) / double(sampleRate);
    const size_t n = std::min<size_t>(size_t(double(post.size()) / c), PK_MAX_POST_TAPS);
    std::vector<float> out(n);
    const float cf = float(c);
    for (size_t i = 0; i < n; ++i) {
        const double x = c * double(i);
        const size_t k = size_t(x);
        const float f = float(x - double(k));
        const float a = post[k];
        // Past the last stored tap the filter counts as silent, so the interpolation runs towards
        // zero there.
        const float b = k + 1 < post.size() ? post[k + 1] : 0.0f;
        // Scaling by the step keeps the filter's gain: twice as many taps must each weigh half as
        // much to give about the same sum.
        out[i] = (a + (b - a) * f) * cf;
    }
    return out;
}

pk_params PedalProfile::kernelSettings(int sampleRate, const PedalTurn& turn, bool withTone) const
{
    pk_params k;
    // Whatever is not set below stays zero, including the post taps when the tone is left out and
    // the fold, gate and clean values of a profile without them.
    std::memset(&k, 0, sizeof k);
    k.pre_high_pass_hz = preHighPassHz;
    k.pre_low_pass_hz = preLowPassHz;
    k.drive_db = driveDB + turn.driveDB;
    k.bias = bias + turn.bias;
    k.asymmetry = asymmetry;
    k.hardness = hardness;
    k.stages = second ? 2 : 1;
    if (second) {
        k.second_high_pass_hz = second->highPassHz;
        k.second_low_pass_hz = second->lowPassHz;
        // The second stage takes half of the drive turn: a turn of 6 dB adds 6 dB to the first
        // stage and 3 dB here.
        k.second_drive_db = second->driveDB + turn.driveDB / 2;
        k.second_hardness = second->hardness;
    }
    if (cleanDB) {
        // Turning the drive down lowers the clean path by half as many dB, while turning it up
        // leaves it alone. With cleanDB at -6, a turn of -12 gives -12 dB, a gain of about 0.25; a
        // turn of +12 stays at -6 dB, about 0.5.
        k.clean_gain = std::pow(10.0, (*cleanDB + std::min(turn.driveDB, 0.0) / 2) / 20.0);
        // Delays the clean path by the converted post delay plus the curve's 24 samples, the same
        // figure PedalModel starts from when it lines up its output.
        k.clean_delay = latency(sampleRate);
    }
    k.level_db = levelDB + turn.levelDB;
    k.tilt_db = turn.tiltDB;
    if (withTone) {
        const std::vector<float> taps = postAt(sampleRate);
        // postAt returns the stored taps uncut when the rates match, so the limit is needed here
        // too to keep the copy inside the block's array.
        k.post_count = int32_t(std::min<size_t>(taps.size(), PK_MAX_POST_TAPS));
        std::copy_n(taps.begin(), k.post_count, k.post);
    }
    if (fold) {
        double f = *fold + turn.fold;
        // Written as a negated comparison because NaN fails every comparison and std::min would
        // not remove it reliably. The result lies within 0 to 1.
        if (!(f >= 0)) // negative or not a number
            f = 0;
        k.fold = std::min(f, 1.0);
    }
    if (gateDB) {
        // The turned threshold is held at -1 or below: -40 with a turn of 5 gives -35, while -3
        // with the same turn would reach 2 and becomes -1. A profile without a release time gets 8
        // ms.
        k.gate_db = std::min(*gateDB + turn.gateDB, -1.0);
        k.gate_release_ms = gateReleaseMs.value_or(8.0);
    }
    return k;
}

} // namespace RuruvavOzed
