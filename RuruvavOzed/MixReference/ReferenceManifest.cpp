/*
 * Builds the list of reference songs from folder listings, picks which print of a song to use, and
 * converts the result to and from JSON. scan matches stem folders first, then mixes, then masters,
 * collecting them in a Scan that holds one entry per slug; names that match no song go to its
 * unmatched list. The finished manifest joins its stored roots with the relative names to give
 * full paths. Song matching depends on the installed song table, so that table must be filled
 * before a scan.
 */
#include "RuruvavOzed/MixReference/ReferenceManifest.h"

#include "RuruvavOzed/MixAnalysis/RecordJSON.h"
#include "RuruvavOzed/MixReference/FolderListing.h"
#include "RuruvavOzed/MixReference/MixReferenceNames.h"
#include "RuruvavOzed/MixReference/NameText.h"
#include "RuruvavOzed/MixReference/Newest.h"
#include "RuruvavOzed/MixReference/ReferencePrintName.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>

namespace RuruvavOzed {

using json = nlohmann::json;
namespace R = RecordJSON;

namespace {

std::string lower(const std::string& text) { return QString::fromStdString(text).toLower().toStdString(); }
std::string upper(const std::string& text) { return QString::fromStdString(text).toUpper().toStdString(); }

std::vector<std::string> wavs(const std::filesystem::path& folder)
{
    std::vector<std::string> result;
    // Only the extension test ignores case; the name itself keeps its spelling, since it is later
    // used as a path.
    for (std::string& name : FolderListing::names(folder))
        if (lower(name).ends_with(".wav")) result.push_back(std::move(name));
    return result;
}

std::vector<std::string> splitOnSpaces(const std::string& text)
{
    std::vector<std::string> words;
    for (const QString& w : QString::fromStdString(text).split(u' ', Qt::SkipEmptyParts)) words.push_back(w.toStdString());
    return words;
}

// "V" followed by number characters only, at least two characters in all.
bool isVersionWord(const std::string& word)
{
    return word.size() >= 2 && word[0] == 'V' && NameText::isAllNumbers(word.substr(1));
}

// Gathers songs while the three roots are walked. The map is keyed by slug, so stems, mixes and
// masters of the same song meet in one entry, and walking the map yields the songs in slug order.
class Scan {
public:
    ReferenceSong& entry(const ReferenceSongKey& key)
    {
        // The first sighting creates the entry with its title; later ones add to it. The returned
        // reference stays valid while other songs are added, because map insertions don't move
        // existing elements.
        auto it = songs.find(key.slug);
        if (it == songs.end()) {
            ReferenceSong song;
            song.slug = key.slug;
            song.title = key.title;
            it = songs.emplace(key.slug, std::move(song)).first;
        }
        return it->second;
    }

    // Prints of one root: loose files first, then one sub-folder deep.
    void prints(const std::filesystem::path& root, const std::string& prefix, bool mixes)
    {
        // The order matters beyond the listing: among prints of equal revision the first one wins,
        // so a loose file is preferred to one in a sub-folder.
        for (const std::string& file : wavs(root)) place(file, prefix, mixes, false);
        for (const std::string& sub : FolderListing::folders(root)) {
            // The letters count in any case and at any place in the folder name. Prints under the
            // masters root are never marked old.
            const bool old = mixes && upper(sub).find("OLD") != std::string::npos;
            for (const std::string& file : wavs(root / sub)) place(sub + "/" + file, prefix, mixes, old);
        }
    }

    std::map<std::string, ReferenceSong> songs;
    std::vector<std::string> unmatched;

private:
    void place(const std::string& rel, const std::string& prefix, bool mixes, bool old)
    {
        // The sub-folder is part of the parsed text, and its slash becomes a word break. "Blue
        // Hour/M3.wav" therefore reads as song "BLUE HOUR" with revision 3, even though the file
        // name alone holds no song.
        const auto name = ReferencePrintName::parse(rel);
        const auto key = name ? MixReferenceNames::song(name->song) : std::nullopt;
        if (!key) {
            // A name without a readable revision and a name with an unknown song both end here.
            // The prefix tells the roots apart, since the relative paths alone could be equal.
            unmatched.push_back(prefix + rel);
            return;
        }
        ReferencePrint print{rel, name->revision, old, name->limited, name->instrumental};
        (mixes ? entry(*key).mixes : entry(*key).masters).push_back(std::move(print));
    }
};

} // namespace

std::string ReferenceStem::name() const
{
    const std::string n = MixReferenceNames::normalize(file);
    const auto key = MixReferenceNames::song(file);
    if (!key) return n;
    std::vector<std::string> aliases = key->aliases;
    // Longer aliases are tried first. With aliases "BLUE" and "BLUE HOUR", the file "Blue Hour
    // Bass.wav" must give "BASS" and not "HOUR BASS".
    std::stable_sort(aliases.begin(), aliases.end(), [](const std::string& a, const std::string& b) {
        return NameText::characterCount(a) > NameText::characterCount(b);
    });
    for (const std::string& alias : aliases) {
        // The alias must open the name and end at a word boundary. The length test comes first: it
        // ensures there is a character after the alias to look at, and that some text is left to
        // show.
        if (n.size() <= alias.size() || n.compare(0, alias.size(), alias) != 0 || n[alias.size()] != ' ') continue;
        std::vector<std::string> kept;
        for (const std::string& word : splitOnSpaces(n.substr(alias.size() + 1))) {
            if (word == "STEMS") continue;
            // One-digit numbers stay because they can tell parts apart: "SYNTH 2" is kept whole,
            // while "BASS DI 01" loses its "01".
            if (NameText::characterCount(word) >= 2 && NameText::isAllNumbers(word)) continue;
            if (isVersionWord(word)) continue;
            kept.push_back(word);
        }
        // If only dropped words remain, as in "SONG TITLE STEMS 01", a shorter alias gets its
        // turn, and failing that the whole normalized name is returned, so the display name
        // doesn't end up blank here.
        if (kept.empty()) continue;
        std::string result;
        for (size_t i = 0; i < kept.size(); ++i) result += (i ? " " : "") + kept[i];
        return result;
    }
    return n;
}

json ReferenceStem::toJSON() const { return json{{"file", file}, {"role", role}}; }

ReferenceStem ReferenceStem::fromJSON(const json& j)
{
    ReferenceStem stem;
    stem.file = JSONFields::text(j, "file");
    stem.role = JSONFields::required(j, "role").get<StemRole>();
    return stem;
}

json ReferencePrint::toJSON() const
{
    return json{{"file", file}, {"revision", revision}, {"old", old}, {"limited", limited}, {"instrumental", instrumental}};
}

ReferencePrint ReferencePrint::fromJSON(const json& j)
{
    ReferencePrint p;
    p.file = JSONFields::text(j, "file");
    p.revision = R::integer(j, "revision");
    p.old = JSONFields::boolean(j, "old");
    p.limited = JSONFields::boolean(j, "limited");
    p.instrumental = JSONFields::boolean(j, "instrumental");
    return p;
}

std::optional<ReferencePrint> ReferenceSong::mix() const
{
    return newest(mixes, [](const ReferencePrint& p) { return !p.old; });
}

std::optional<ReferencePrint> ReferenceSong::master() const
{
    // A limited print wins over an unlimited one even when its revision is lower: limited M3 is
    // chosen before unlimited M5. Instrumentals are left out of both searches.
    if (auto limited = newest(masters, [](const ReferencePrint& p) { return p.limited && !p.instrumental; }))
        return limited;
    return newest(masters, [](const ReferencePrint& p) { return !p.instrumental; });
}

std::optional<ReferencePrint> ReferenceSong::unlimitedMaster() const
{
    return newest(masters, [](const ReferencePrint& p) { return !p.limited && !p.instrumental; });
}

std::optional<ReferencePrint> ReferenceSong::instrumental(const ReferencePrint& beside) const
{
    for (const ReferencePrint& p : masters)
        if (p.instrumental && p.revision == beside.revision && p.limited == beside.limited) return p;
    return std::nullopt;
}

std::vector<std::string> ReferenceSong::legs() const
{
    std::vector<std::string> result;
    // Stems whose role is whole don't count, so a folder holding nothing else offers no "original"
    // leg.
    if (std::any_of(stems.begin(), stems.end(), [](const ReferenceStem& s) { return s.role != StemRole::whole; }))
        result.push_back("original");
    if (mix()) result.push_back("mix");
    if (unlimitedMaster()) result.push_back("master");
    // master() can't answer this, because it falls back to an unlimited print when no limited one
    // exists.
    if (std::any_of(masters.begin(), masters.end(), [](const ReferencePrint& p) { return p.limited && !p.instrumental; }))
        result.push_back("limited");
    return result;
}

json ReferenceSong::toJSON() const
{
    json j{{"slug", slug}, {"title", title}, {"stems", R::encode(stems)}, {"mixes", R::encode(mixes)},
           {"masters", R::encode(masters)}};
    R::put(j, "stemsFolder", stemsFolder);
    return j;
}

ReferenceSong ReferenceSong::fromJSON(const json& j)
{
    ReferenceSong s;
    s.slug = JSONFields::text(j, "slug");
    s.title = JSONFields::text(j, "title");
    s.stemsFolder = R::optionalText(j, "stemsFolder");
    s.stems = R::records<ReferenceStem>(j, "stems");
    s.mixes = R::records<ReferencePrint>(j, "mixes");
    s.masters = R::records<ReferencePrint>(j, "masters");
    return s;
}

ReferenceManifest ReferenceManifest::scan(const std::filesystem::path& stems, const std::filesystem::path& mixes,
                                          const std::filesystem::path& masters, double windowSeconds)
{
    Scan scan;
    for (const std::string& folder : FolderListing::folders(stems)) {
        // The "Project" ending is matched with exactly this case, "bak" in any case. Folders
        // skipped here don't appear among the unmatched names either.
        if (folder.ends_with("Project") || lower(folder) == "bak") continue;
        const auto key = MixReferenceNames::song(folder);
        if (!key) {
            scan.unmatched.push_back("stems/" + folder);
            continue;
        }
        ReferenceSong& song = scan.entry(*key);
        song.stemsFolder = folder;
        // When two folders name the same song, the later one replaces the earlier. Folder and stem
        // list must change together, because stemURL joins them into one path.
        song.stems.clear();
        for (const std::string& file : wavs(stems / folder)) song.stems.push_back({file, StemRole::of(file)});
    }
    scan.prints(mixes, "mixes/", true);
    scan.prints(masters, "masters/", false);

    ReferenceManifest manifest;
    manifest.stemsRoot = stems.string();
    manifest.mixesRoot = mixes.string();
    manifest.mastersRoot = masters.string();
    manifest.windowSeconds = windowSeconds;
    // The songs are moved out of the map, so the scan's entries must not be read after this loop.
    for (auto& [slug, song] : scan.songs) manifest.songs.push_back(std::move(song));
    manifest.unmatched = std::move(scan.unmatched);
    return manifest;
}

std::optional<ReferenceSong> ReferenceManifest::song(const std::string& slug) const
{
    for (const ReferenceSong& s : songs)
        if (s.slug == slug) return s;
    return std::nullopt;
}

std::filesystem::path ReferenceManifest::stemURL(const ReferenceSong& song, const ReferenceStem& stem) const
{
    std::filesystem::path url(stemsRoot);
    // A song known only from its prints has no stems folder; the path then falls directly under
    // the stems root.
    if (song.stemsFolder) url /= *song.stemsFolder;
    return url / stem.file;
}

std::filesystem::path ReferenceManifest::mixURL(const ReferencePrint& print) const
{
    return std::filesystem::path(mixesRoot) / print.file;
}

std::filesystem::path ReferenceManifest::masterURL(const ReferencePrint& print) const
{
    return std::filesystem::path(mastersRoot) / print.file;
}

json ReferenceManifest::toJSON() const
{
    return json{{"stemsRoot", stemsRoot}, {"mixesRoot", mixesRoot}, {"mastersRoot", mastersRoot},
                {"windowSeconds", windowSeconds}, {"songs", R::encode(songs)}, {"unmatched", unmatched}};
}

ReferenceManifest ReferenceManifest::fromJSON(const json& j)
{
    ReferenceManifest m;
    m.stemsRoot = JSONFields::text(j, "stemsRoot");
    m.mixesRoot = JSONFields::text(j, "mixesRoot");
    m.mastersRoot = JSONFields::text(j, "mastersRoot");
    m.windowSeconds = JSONFields::number(j, "windowSeconds");
    m.songs = R::records<ReferenceSong>(j, "songs");
    for (const json& entry : R::array(j, "unmatched")) {
        // One entry of another type fails the whole decode instead of being dropped.
        if (!entry.is_string()) throw JSONFields::DecodingError("\"unmatched\" holds an entry that is not text");
        m.unmatched.push_back(entry.get<std::string>());
    }
    return m;
}

} // namespace RuruvavOzed
