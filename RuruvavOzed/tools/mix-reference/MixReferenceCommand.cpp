// mix-reference: installs a reference set into the studio's support folder, and builds song
// folders from folders of stems. The studio names it in its texts; it never runs it itself.
//
//   mix-reference install <stems> <mixes> <masters> [--window s] [--songs table.json] [--only slug]... [--width n]
//   mix-reference songs <stems> <into> [--title t] [--rate hz] [--songs table.json]

#include "RuruvavOzed/MixReference/MixReferenceAnalysis.h"
#include "RuruvavOzed/MixReference/MixReferenceDocument.h"
#include "RuruvavOzed/MixReference/MixReferenceNames.h"
#include "RuruvavOzed/MixReference/ReferenceManifest.h"
#include "RuruvavOzed/StemsSong/StemsSong.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/JSONFields.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace RuruvavOzed;

namespace {

constexpr const char* usage =
    "usage: mix-reference install <stems> <mixes> <masters> [--window seconds] [--songs table.json] [--only slug]... [--width n]\n"
    "       mix-reference songs <stems> <into> [--title title] [--rate hz] [--songs table.json]\n";

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::vector<std::string>> options;

    std::optional<std::string> last(const std::string& name) const
    {
        const auto it = options.find(name);
        if (it == options.end() || it->second.empty()) return std::nullopt;
        return it->second.back();
    }
};

Arguments parse(int argc, char** argv, const std::vector<std::string>& known)
{
    Arguments a;
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        if (word.rfind("--", 0) != 0) {
            a.positional.push_back(word);
            continue;
        }
        const std::string name = word.substr(2);
        if (std::find(known.begin(), known.end(), name) == known.end()) throw UsageError("unknown option " + word);
        if (i + 1 >= argc) throw UsageError(word + " needs a value");
        a.options[name].push_back(argv[++i]);
    }
    return a;
}

// The range of a numeric option; every one is checked before any work starts.
struct Range {
    const char* name;   // "--width"
    const char* what;   // "a whole number", "a number of seconds"
    double low, high;
    bool whole;
};

constexpr Range windowRange{"--window", "a number of seconds", 0.1, 60, false};
// Songs analysed at once: each holds a song's stems in memory, so more than this never helps.
constexpr Range widthRange{"--width", "a whole number", 1, 256, true};
// The song rates the studio plays; the converter cannot reach rates far outside them.
constexpr Range rateRange{"--rate", "a whole number of Hz", 8000, 768000, true};

std::string shortest(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

double checked(const std::string& text, const Range& range)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    const bool number = !text.empty() && *end == '\0' && std::isfinite(value);
    if (!number || value < range.low || value > range.high || (range.whole && value != std::floor(value)))
        throw UsageError(std::string(range.name) + " must be " + range.what + " from " + shortest(range.low) + " to " +
                         shortest(range.high) + ", not \"" + text + "\"");
    return value;
}

// The option's last value, every value given having been checked.
std::optional<double> option(const Arguments& a, const Range& range)
{
    const auto it = a.options.find(std::string(range.name).substr(2));
    if (it == a.options.end() || it->second.empty()) return std::nullopt;
    double value = 0;
    for (const std::string& text : it->second) value = checked(text, range);
    return value;
}

// Where in `text` the byte at `offset` stands, as "line L, column C" (both from 1).
std::string lineAndColumn(const std::string& text, size_t offset)
{
    offset = std::min(offset, text.size());
    const size_t lineStart = offset == 0 ? 0 : text.rfind('\n', offset - 1);
    const size_t line = 1 + size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(offset), '\n'));
    const size_t column = offset - (lineStart == std::string::npos || offset == 0 ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Finds where a JSON text first fails to read, building nothing: the reader's own exceptions do
// not say where a number too large to read stands.
class JSONLocator : public nlohmann::json_sax<nlohmann::json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error) override
    {
        failed = true;
        read = position;
        last = token;
        id = error.id;
        return false;
    }

    bool failed = false;
    size_t read = 0;   // characters read when it failed, the failing one included
    std::string last;  // the token it failed on
    int id = 0;
};

// The table as JSON; a file that is not JSON or holds a number too large to read is named with
// the place where it fails.
nlohmann::json readTable(const std::string& path)
{
    const std::string text = AtomicFile::read(path);
    JSONLocator locator;
    nlohmann::json::sax_parse(text, &locator);
    if (!locator.failed) return nlohmann::json::parse(text);
    constexpr int numberOverflow = 406;
    if (locator.id == numberOverflow) {
        const size_t start = locator.read >= locator.last.size() ? locator.read - locator.last.size() : 0;
        throw std::runtime_error(path + " holds a number too large to read, " + locator.last + ", at " +
                                 lineAndColumn(text, start));
    }
    throw std::runtime_error(path + " is not valid JSON: it fails at " +
                             lineAndColumn(text, locator.read == 0 ? 0 : locator.read - 1));
}

// The house's known songs: a JSON list of {"slug", "title", "aliases"} rows; aliases are written
// in normalized form (upper-case words separated by single spaces).
void installSongs(const std::optional<std::string>& path)
{
    if (!path) return;
    const auto table = readTable(*path);
    if (!table.is_array()) throw std::runtime_error(*path + " is not a list of songs");
    std::vector<ReferenceSongKey> rows;
    for (const auto& row : table) {
        ReferenceSongKey key{JSONFields::text(row, "slug"), JSONFields::text(row, "title"), {}};
        const auto& aliases = JSONFields::required(row, "aliases");
        if (!aliases.is_array() || aliases.empty()) throw std::runtime_error(key.slug + " has no aliases");
        for (const auto& alias : aliases) {
            if (!alias.is_string()) throw std::runtime_error(key.slug + " has an alias that is not text");
            const std::string text = alias.get<std::string>();
            if (MixReferenceNames::normalize(text) != text)
                std::cerr << "note: alias \"" << text << "\" of " << key.slug << " is not in normalized form and never matches\n";
            key.aliases.push_back(text);
        }
        rows.push_back(std::move(key));
    }
    MixReferenceNames::setSongs(std::move(rows));
}

int install(const Arguments& a)
{
    if (a.positional.size() != 3) throw UsageError("install takes three folders: stems, mixes and masters");
    const double window = option(a, windowRange).value_or(2.0);
    const int width = int(option(a, widthRange).value_or(std::clamp<double>(std::thread::hardware_concurrency(), 1, 256)));
    installSongs(a.last("songs"));

    const ReferenceManifest manifest = ReferenceManifest::scan(a.positional[0], a.positional[1], a.positional[2], window);
    std::cout << manifest.songs.size() << " songs in the reference set\n";
    for (const std::string& entry : manifest.unmatched) std::cout << "not a known song: " << entry << "\n";
    std::optional<std::vector<std::string>> only;
    if (a.options.count("only")) only = a.options.at("only");
    const auto log = [](const std::string& line) { std::cout << line << std::endl; };
    const MixReferenceDocument document = MixReferenceAnalysis::analyze(manifest, only, width, log);
    const auto url = MixReferenceDocument::url();
    // A document of no songs teaches the studio nothing; the one installed before stays.
    if (document.songs.empty()) {
        std::cerr << "mix-reference: no song was found" << (only ? " among the songs --only names" : "")
                  << "; nothing was written and " << url.string() << " stays as it was\n";
        return 1;
    }
    document.write(url);
    std::cout << "wrote " << url.string() << " (" << document.songs.size() << " songs)\n";
    if (!document.house.summary().empty()) std::cout << document.house.summary() << "\n";
    return 0;
}

int songs(const Arguments& a)
{
    if (a.positional.size() != 2) throw UsageError("songs takes two folders: the stems and where the song goes");
    const int rate = int(option(a, rateRange).value_or(48000));
    if (const auto title = a.last("title"); title && title->find_first_not_of(" \t") == std::string::npos)
        throw UsageError("--title must name the song; it is empty");
    installSongs(a.last("songs"));
    const StemsSong::Report report = StemsSong::write(a.positional[0], a.positional[1], rate, a.last("title"));
    std::cout << "wrote " << report.url.string() << ": " << report.tracks.size() << " tracks at " << report.sampleRate
              << " Hz in " << report.seconds << " s\n";
    for (const std::string& line : report.folded) std::cout << "folded " << line << "\n";
    for (const std::string& name : report.skipped) std::cout << "left out " << name << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        if (argc < 2) throw UsageError("no command");
        const std::string command = argv[1];
        if (command == "install") return install(parse(argc, argv, {"window", "songs", "only", "width"}));
        if (command == "songs") return songs(parse(argc, argv, {"title", "rate", "songs"}));
        throw UsageError("unknown command " + command);
    } catch (const UsageError& error) {
        std::cerr << "mix-reference: " << error.what() << "\n" << usage;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "mix-reference: " << error.what() << "\n";
        return 1;
    }
}
