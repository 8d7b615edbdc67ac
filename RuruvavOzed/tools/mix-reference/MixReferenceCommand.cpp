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

double positiveNumber(const std::string& text, const std::string& what)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value) || value <= 0)
        throw UsageError(what + " must be a positive number, not \"" + text + "\"");
    return value;
}

// The house's known songs: a JSON list of {"slug", "title", "aliases"} rows; aliases are written
// in normalized form (upper-case words separated by single spaces).
void installSongs(const std::optional<std::string>& path)
{
    if (!path) return;
    const auto table = nlohmann::json::parse(AtomicFile::read(*path), nullptr, false);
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
    const double window = a.last("window") ? positiveNumber(*a.last("window"), "--window") : 2.0;
    int width = int(std::max(1u, std::thread::hardware_concurrency()));
    if (a.last("width")) width = int(positiveNumber(*a.last("width"), "--width"));
    installSongs(a.last("songs"));

    const ReferenceManifest manifest = ReferenceManifest::scan(a.positional[0], a.positional[1], a.positional[2], window);
    std::cout << manifest.songs.size() << " songs in the reference set\n";
    for (const std::string& entry : manifest.unmatched) std::cout << "not a known song: " << entry << "\n";
    std::optional<std::vector<std::string>> only;
    if (a.options.count("only")) only = a.options.at("only");
    const auto log = [](const std::string& line) { std::cout << line << std::endl; };
    const MixReferenceDocument document = MixReferenceAnalysis::analyze(manifest, only, width, log);
    const auto url = MixReferenceDocument::url();
    document.write(url);
    std::cout << "wrote " << url.string() << " (" << document.songs.size() << " songs)\n";
    if (!document.house.summary().empty()) std::cout << document.house.summary() << "\n";
    return 0;
}

int songs(const Arguments& a)
{
    if (a.positional.size() != 2) throw UsageError("songs takes two folders: the stems and where the song goes");
    const int rate = a.last("rate") ? int(positiveNumber(*a.last("rate"), "--rate")) : 48000;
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
