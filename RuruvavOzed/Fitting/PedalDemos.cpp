/*
 * Supplies the steps from a recorded dry take to a cached demo file. dryTake() finds the recording
 * and its passage, plan() picks bar ranges from that passage, cut() extracts the samples, and
 * chain() and render() play them through a pedal. fingerprint() and url() give the result a file
 * name that depends on its inputs. adoptRenamed() keeps the folders url() points into in step with
 * changed look ids. Apart from dryTake() calling passage(), the steps are independent and the
 * caller orders them.
 */
#include "RuruvavOzed/Fitting/PedalDemos.h"

#include "RuruvavOzed/Boards/Board.h"
#include "RuruvavOzed/Boards/BoardChain.h"
#include "RuruvavOzed/Boards/BoardSlot.h"
#include "RuruvavOzed/Boards/EffectComponent.h"
#include "PedalKit/Look/PedalLooks.h"
#include "TrackerEngine/engine/te_beat.h"

#include <QStandardPaths>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace fs = std::filesystem;

namespace RuruvavOzed::PedalDemos {

namespace {

// One demo to look for. The order of the sections matters: plan() starts from the first one
// present and appends later ones while the run is too short.
struct Entry {
    std::vector<const char*> sections;
    const char* title;
    const char* line;
};

const Entry table[] = {
    {{"riff"}, "The riff", "A low-string riff at a working dig."},
    {{"chords"}, "Open chords", "E, A, D, G, strummed and let ring."},
    {{"notes"}, "Single notes", "Quarter notes walking up the neck."},
    {{"mutes", "vsweep"}, "Palm mutes", "Eighth-note mutes on the low string, then the guitar's volume knob."},
    {{"dynamics"}, "Dynamics", "The riff at a whisper, normal, dug in hard, normal."},
};

template <typename T>
std::string shortestText(T value)
{
    // std::to_chars without a precision writes the shortest text that reads back as the same
    // value, independent of locale, so equal values give equal fingerprints.
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    std::string out(text, end);
    // A whole number gets a decimal point, 5 becoming "5.0"; the search for "n" and "i" leaves
    // "nan" and "inf" as they are.
    if (out.find_first_of(".eE") == std::string::npos && out.find_first_of("ni") == std::string::npos)
        out += ".0";
    return out;
}

} // namespace

fs::path cacheFolder(const std::string& bundle)
{
    const QString caches = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return fs::path(caches.toStdString()) / bundle / folderName;
}

std::optional<CapturePassage> passage(std::string_view name)
{
    if (name.ends_with(".wav"))
        name.remove_suffix(4);
    // The id must be the whole name or be followed by a hyphen: "standard-c-2" belongs to
    // "standard-c", "standard-c2" does not.
    const auto names = [name](std::string_view id) {
        return name == id || (name.starts_with(id) && name.size() > id.size() && name[id.size()] == '-');
    };
    if (names("standard-c"))
        return CapturePassage::standard();
    if (names("short-c"))
        return CapturePassage::shortPassage();
    return std::nullopt;
}

std::optional<DryTake> dryTake(const fs::path& library)
{
    std::optional<DryTake> newest;
    // The error_code overloads turn a missing or unreadable library into "no take" instead of an
    // exception.
    std::error_code error;
    fs::recursive_directory_iterator it(library, fs::directory_options::skip_permission_denied, error);
    if (error)
        return std::nullopt;
    for (const fs::recursive_directory_iterator end; it != end; it.increment(error)) {
        // A failure midway ends the walk but keeps the newest take found so far.
        if (error)
            break;
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        // Hidden files are passed over, and hidden folders are not descended into.
        if (name.starts_with(".")) {
            if (it->is_directory(error))
                it.disable_recursion_pending();
            continue;
        }
        if (path.extension() != ".wav" || !it->is_regular_file(error))
            continue;
        // Compared on the path below the library, so a folder named "di" somewhere above it does
        // not count. The "di" folder may sit at any depth.
        const auto relative = path.lexically_relative(library);
        if (std::find(relative.begin(), relative.end(), fs::path("di")) == relative.end())
            continue;
        const auto p = passage(name);
        if (!p)
            continue;
        std::error_code e1, e2;
        const auto time = fs::last_write_time(path, e1);
        const auto size = fs::file_size(path, e2);
        // A take whose time cannot be read ranks as the oldest, so it is chosen only when no dated
        // take turns up. On equal times the first one found stays.
        const auto modified = e1 ? std::chrono::system_clock::time_point::min()
                                 : std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(time));
        if (!newest || modified > newest->modified)
            newest = DryTake{path, *p, modified, e2 ? 0 : int64_t(size)};
    }
    return newest;
}

std::vector<PedalDemo> plan(const CapturePassage& passage)
{
    // Four beats to the bar. At 92 bpm a bar lasts 2.61 s, so 8 s needs at least 4 bars and 15 s
    // allows at most 5.
    const double bar = 240 / passage.bpm;
    const int minBars = int(std::ceil(shortest / bar));
    const int maxBars = std::max(1, int(std::floor(longest / bar)));
    std::vector<PedalDemo> demos;
    for (const Entry& entry : table) {
        std::optional<CapturePassage::BarRange> run;
        std::string id;
        for (const char* section : entry.sections) {
            const auto bars = passage.barsOf(section);
            if (!bars)
                continue;
            if (!run) {
                run = bars;
                id = section;
            } else if (bars->start == run->end && run->end - run->start < minBars) {
                // Joined only when the sections touch and the run is still short. With minBars =
                // 4, bars 20-22 followed by 22-26 become 20-26, which the cap of 5 below trims to
                // 20-25.
                run->end = bars->end;
                id += std::string("+") + section;
            } else {
                break;
            }
        }
        if (!run || run->end - run->start < 1)
            continue;
        demos.push_back({id, entry.title, entry.line, {run->start, std::min(run->start + maxBars, run->end)}, passage.bpm});
    }
    return demos;
}

std::vector<float> cut(std::span<const float> samples, int rate, const CapturePassage& passage, const PedalDemo& demo)
{
    // Both ends of a demo go through the same conversion, so the end of one bar range and the
    // start of the next fall on the same sample.
    const auto at = [&](int bar) {
        return te_beat_start(int64_t(bar) * passage.numerator, passage.denominator, double(rate), passage.bpm);
    };
    const int64_t n = int64_t(samples.size());
    // Clamped to the take, with the end never before the start, so a recording that stops early
    // gives a shorter or empty cut.
    const int64_t start = std::clamp<int64_t>(at(demo.bars.start), 0, n);
    const int64_t end = std::clamp<int64_t>(at(demo.bars.end), start, n);
    std::vector<float> out(samples.begin() + start, samples.begin() + end);
    // 10 ms is 480 samples at 48 kHz. Capping at half the length keeps the two fades from
    // overlapping, and an empty cut makes f zero, so the loop and its division are skipped.
    const size_t f = std::min(size_t(rate / 100), out.size() / 2);
    for (size_t i = 0; i < f; ++i) {
        const float g = float(double(i) / double(f));
        out[i] *= g;
        out[out.size() - 1 - i] *= g;
    }
    return out;
}

std::string fingerprint(const DryTake& take, const EffectComponent& component, const ParameterValues& values)
{
    const double seconds = std::chrono::duration<double>(take.modified.time_since_epoch()).count();
    // Text is hashed rather than raw bytes of the values; the spaces and names keep neighbouring
    // fields apart.
    std::string text = take.url.string() + " " + shortestText(seconds) + " " + std::to_string(take.bytes) + " "
                       + component.codes();
    for (const auto& [name, value] : values) // a map: names ascending
        text += " " + name + "=" + shortestText(value);
    // 64-bit FNV-1a: XOR first, then multiply, wrapping on overflow. Reading the text as unsigned
    // char stops bytes above 127 from being sign-extended. Changing this or the text above renames
    // the cached files.
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    // 64 bits take at most 16 hexadecimal digits, written without leading zeros.
    char hex[24];
    const auto [end, error] = std::to_chars(hex, hex + sizeof hex, hash, 16);
    return std::string(hex, end);
}

fs::path url(const std::string& pedal, const PedalDemo& demo, const std::string& fingerprint, const fs::path& folder)
{
    return folder / PedalKit::PedalLooks::id(pedal) / (demo.id + "-" + fingerprint + ".wav");
}

std::unique_ptr<BoardChain> chain(const BoardSlot& slot, int rate)
{
    return std::make_unique<BoardChain>(Board("demo", {slot}), double(rate));
}

std::vector<float> render(std::span<const float> samples, int rate, BoardChain& through, double peakDBFS)
{
    std::vector<float> input(samples.begin(), samples.end());
    // The maximum with 0 matters because a negative rate cast to size_t would ask for an enormous
    // buffer.
    input.resize(input.size() + size_t(std::max(rate, 0)), 0.0f);
    auto out = through.render(input);
    float peak = 0;
    for (float x : out)
        peak = std::max(peak, std::fabs(x));
    // Silence is returned unscaled, since the gain below divides by the peak.
    if (out.empty() || !(peak > 0))
        return out;
    // A target of -6 dBFS is an amplitude of about 0.501; an output peaking at 0.25 is then
    // multiplied by about 2.
    const float gain = float(std::pow(10.0, peakDBFS / 20)) / peak;
    for (float& x : out)
        x *= gain;
    return out;
}

std::vector<std::string> adoptRenamed(const fs::path& folder)
{
    std::vector<std::string> moved;
    for (const auto& [former, current] : PedalKit::PedalLooks::formerIDs()) { // a map: by former id
        std::error_code error;
        // An existing folder under the current id is left alone, so nothing is overwritten. After
        // a successful move the former folder is gone, and a repeated call skips it.
        if (!fs::is_directory(folder / former, error) || fs::exists(folder / current, error))
            continue;
        fs::rename(folder / former, folder / current, error);
        if (!error)
            moved.push_back(current);
    }
    return moved;
}

} // namespace RuruvavOzed::PedalDemos
