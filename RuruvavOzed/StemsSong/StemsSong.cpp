/*
 * Turns a folder of WAV or AIFF stems into a song folder with one mono file per track. write()
 * picks the title, decodes the stems into Planned entries, sorts them, and folds related ones
 * while there are too many. Only then does it build the song under a hidden name in the
 * destination and rename it into place, so an existing song stays until its replacement is
 * complete. Every Failure is thrown before write() creates a folder. stemFiles and sessionFolders
 * find the input; trackName supplies names and sort numbers.
 */
#include "RuruvavOzed/StemsSong/StemsSong.h"

#include "RuruvavOzed/Import/Importer.h"
#include "RuruvavOzed/MixReference/FolderListing.h"
#include "RuruvavOzed/MixReference/MixReferenceNames.h"
#include "RuruvavOzed/MixReference/NameText.h"
#include "RuruvavOzed/MixReference/ReferenceManifest.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/WAVWriter.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <unistd.h>

namespace RuruvavOzed::StemsSong {

namespace fs = std::filesystem;

namespace {

constexpr size_t maxTracks = 16;
// Largest difference per sample, 80 dB below a full scale of 1.0, at which two channels count as
// one.
constexpr float sameChannelTolerance = 0.0001f;

struct FoldGroup {
    const char* label;
    StemRole::Value role;
    std::vector<std::string> words;
};

// Tried in this order. Words are compared with whole tokens, so plurals stand beside singulars,
// and a stem must also have the group's role.
const FoldGroup foldGroups[] = {
    {"Backing Vocals", StemRole::vocal, {"BACKUP", "BACKUPS", "BV", "BVS", "BACKING", "HARMONY", "HARMONIES"}},
    {"Toms", StemRole::drums, {"TOM", "TOMS"}},
    {"Overheads", StemRole::drums, {"OH", "OVERHEAD", "OVERHEADS"}},
};

int roleOrder(StemRole role)
{
    switch (role) {
    case StemRole::drums: return 0;
    case StemRole::bass: return 1;
    case StemRole::guitar: return 2;
    case StemRole::acoustic: return 3;
    case StemRole::keys: return 4;
    case StemRole::vocal: return 5;
    default: return 6;
    }
}

bool before(const Planned& a, const Planned& b)
{
    if (roleOrder(a.role) != roleOrder(b.role)) return roleOrder(a.role) < roleOrder(b.role);
    if (a.index && b.index && *a.index != *b.index) return *a.index < *b.index;
    return FolderListing::naturalLess(a.name, b.name);
}

std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> out;
    for (const QString& w : QString::fromStdString(text).split(u' ', Qt::SkipEmptyParts)) out.push_back(w.toStdString());
    return out;
}

std::string lower(const std::string& text) { return QString::fromStdString(text).toLower().toStdString(); }

bool isStemFile(const std::string& name)
{
    const std::string extension = lower(fs::path(name).extension().string());
    return extension == ".wav" || extension == ".aif" || extension == ".aiff";
}

// True only for two channels of equal length that agree within the tolerance at every sample. The
// negated comparison makes a NaN count as a difference.
bool sameChannels(const std::vector<std::vector<float>>& channels)
{
    if (channels.size() != 2 || channels[0].size() != channels[1].size()) return false;
    for (size_t i = 0; i < channels[0].size(); ++i)
        if (!(std::fabs(channels[0][i] - channels[1][i]) <= sameChannelTolerance)) return false;
    return true;
}

// Shrinks the list only as far as needed: the size is checked before each group, so 18 tracks with
// three backing vocals become 16, and toms and overheads stay separate.
void fold(std::vector<Planned>& planned, std::vector<std::string>& folded)
{
    for (const FoldGroup& group : foldGroups) {
        if (planned.size() <= maxTracks) return;
        std::vector<size_t> members;
        for (size_t i = 0; i < planned.size(); ++i) {
            if (planned[i].role != group.role) continue;
            const auto tokens = MixReferenceNames::tokens(planned[i].name);
            if (std::any_of(tokens.begin(), tokens.end(), [&](const std::string& t) {
                    return std::find(group.words.begin(), group.words.end(), t) != group.words.end();
                }))
                members.push_back(i);
        }
        if (members.size() < 2) continue;
        Planned mixed;
        mixed.name = group.label;
        mixed.role = group.role;
        std::string line;
        for (size_t m : members) {
            const Planned& p = planned[m];
            // The mix grows to the longest member; shorter ones add nothing past their end.
            // Samples are summed without any gain change.
            if (p.audio.size() > mixed.audio.size()) mixed.audio.resize(p.audio.size(), 0.0f);
            for (size_t i = 0; i < p.audio.size(); ++i) mixed.audio[i] += p.audio[i];
            // The mix takes its members' lowest number: 9, 7 and none give 7.
            if (p.index && (!mixed.index || *p.index < *mixed.index)) mixed.index = p.index;
            mixed.sources.insert(mixed.sources.end(), p.sources.begin(), p.sources.end());
            line += (line.empty() ? "" : " + ") + p.name;
        }
        folded.push_back(line + " → " + group.label);
        // The mix takes the first member's slot, then the others are erased from the highest index
        // down so that no pending index shifts: with members 2, 5 and 9, entry 9 goes first, then
        // 5.
        planned[members[0]] = std::move(mixed);
        for (auto it = members.rbegin(); it + 1 != members.rend(); ++it) planned.erase(planned.begin() + long(*it));
    }
}

std::string joined(const std::vector<std::string>& items, const std::string& separator)
{
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) out += (i ? separator : "") + items[i];
    return out;
}

// A free hidden name inside `into` for building or setting aside a song folder.
fs::path hiddenBeside(const fs::path& into, const std::string& name, const char* what)
{
    // Counts up until a name is free, for example .Name.building-4242-0 in process 4242.
    // symlink_status looks at the link itself, so a dangling link counts as taken.
    for (int n = 0;; ++n) {
        const fs::path candidate = into / ("." + name + "." + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(n));
        std::error_code error;
        if (!fs::exists(fs::symlink_status(candidate, error))) return candidate;
    }
}

void writeSong(const fs::path& folder, const std::string& title, int sampleRate, const std::string& notes,
               const std::vector<Planned>& planned)
{
    SongDocument document = SongDocument::create(folder, title);
    Song& song = document.song;
    song.countInBars = 0;
    song.sampleRate = sampleRate;
    song.clickOn = false;
    song.notes = notes;
    while (song.tracks.size() < planned.size())
        if (!song.addTrack()) break;
    const WAVTempo tempo{song.bpm, int(song.numerator), int(song.denominator)};
    for (size_t i = 0; i < planned.size() && i < song.tracks.size(); ++i) {
        Track& track = song.tracks[i];
        const Planned& p = planned[i];
        track.name = p.name;
        track.armed = false;
        // Role and icon follow the track's final name, not the stem role used for sorting, so a
        // fold is judged by its label.
        const TrackRole role = TrackRole::of(p.name);
        track.role = role;
        track.icon = role.icon();
        // Sixteen bytes hold any int: T, at most eleven characters, a dash and the terminator make
        // fourteen. The id, as in T03-, keeps the files of equally named tracks apart.
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "T%02d-", int(track.id));
        const std::string file = prefix + Song::slug(p.name) + "-import.wav";
        WAVWriter writer(document.audioURL() / file, sampleRate, 1, 0, tempo, "stems: " + joined(p.sources, " + "));
        writer.append(p.audio);
        // Must follow the last append: it fills in the sizes the header left open.
        writer.finish();
        song.takes.emplace_back(track.id, file, 0, int64_t(p.audio.size()), "import", 0);
    }
    song.normalize();
    document.save();
}

// Puts the finished folder in place of `target`, then removes what stood there (links not followed).
void swapIn(const fs::path& built, const fs::path& target, const fs::path& into, const std::string& name)
{
    std::error_code error;
    const bool existed = fs::exists(fs::symlink_status(target, error));
    const fs::path aside = hiddenBeside(into, name, "old");
    // A rename cannot replace a folder that has contents, so the old song moves aside first. If
    // this throws, the target is still where it was.
    if (existed) fs::rename(target, aside);
    try {
        fs::rename(built, target);
    } catch (...) {
        // Tries to put the old song back; a failure here goes into `error`, so the exception
        // passed on is the one from the swap.
        if (existed) fs::rename(aside, target, error);
        throw;
    }
    // The new song is already in place, so a failed delete is ignored and may leave the hidden old
    // folder behind.
    if (existed) fs::remove_all(aside, error);
}

} // namespace

Failure Failure::noStems(const std::string& folder) { return {Kind::noStems, folder + " holds no WAV or AIFF stems."}; }

Failure Failure::unknownSong(const std::string& folder)
{
    return {Kind::unknownSong, folder + " is not a song the reference set knows; name it with --title."};
}

Failure Failure::hiddenTitle(const std::string& title)
{
    return {Kind::hiddenTitle, "The title \"" + title + "\" would make a hidden song folder; choose one that does not begin with a dot."};
}

Failure Failure::tooMany(const std::string& title, int64_t count)
{
    return {Kind::tooMany, title + " has " + std::to_string(count) + " tracks after folding; the Studio holds " +
                               std::to_string(maxTracks) + "."};
}

// Goes by extension in any letter case, so Kick.WAV counts. An empty result is no error here;
// write() turns it into noStems.
std::vector<fs::path> stemFiles(const fs::path& in)
{
    std::vector<std::string> names;
    for (std::string& name : FolderListing::names(in))
        if (isStemFile(name)) names.push_back(std::move(name));
    std::stable_sort(names.begin(), names.end(), FolderListing::naturalLess);
    std::vector<fs::path> files;
    for (const std::string& name : names) files.push_back(in / name);
    return files;
}

// Keeps one folder per song, the one with the most stems: of 12 and 20 the 20 wins, and a tie
// keeps the folder listed first. Folders with " project" in the name, no known song or no stems
// are passed over.
std::vector<fs::path> sessionFolders(const fs::path& under)
{
    std::map<std::string, std::pair<std::string, size_t>> best;   // slug -> folder, stem count
    for (const std::string& folder : FolderListing::folders(under)) {
        if (lower(folder).find(" project") != std::string::npos) continue;
        const auto key = MixReferenceNames::song(folder);
        if (!key) continue;
        const size_t count = stemFiles(under / folder).size();
        if (count == 0) continue;
        const auto it = best.find(key->slug);
        if (it == best.end() || count > it->second.second) best[key->slug] = {folder, count};
    }
    std::vector<std::string> names;
    for (const auto& [slug, entry] : best) names.push_back(entry.first);
    std::sort(names.begin(), names.end(), FolderListing::naturalLess);
    std::vector<fs::path> folders;
    for (const std::string& name : names) folders.push_back(under / name);
    return folders;
}

// Splits each word at its first number character and changes case only before it: one or two
// characters become capitals, longer parts get a leading capital. So "gtr2a" gives "Gtr 2a", "bv"
// gives "BV" and "808" stays.
std::string titleCase(const std::vector<std::string>& input)
{
    std::vector<std::string> out;
    for (const std::string& word : input) {
        const QString w = QString::fromStdString(word);
        if (w.isEmpty()) {
            out.push_back(word);
            continue;
        }
        const std::u32string scalars = w.toStdU32String();
        size_t split = 0;
        while (split < scalars.size() && !QChar::isNumber(scalars[split])) ++split;
        const QString head = QString::fromStdU32String(scalars.substr(0, split));
        const QString tail = QString::fromStdU32String(scalars.substr(split));
        if (!head.isEmpty()) {
            if (NameText::characterCount(head.toStdString()) <= 2)
                out.push_back(head.toUpper().toStdString());
            else
                out.push_back((head.left(1).toUpper() + head.mid(1).toLower()).toStdString());
        }
        if (!tail.isEmpty()) out.push_back(tail.toStdString());
    }
    return joined(out, " ");
}

// Name and number come from separate word lists: the name from ReferenceStem, the number from the
// normalized file name once a leading song alias is removed.
std::pair<std::string, std::optional<int64_t>> trackName(const std::string& fileName)
{
    std::vector<std::string> nameWords = words(ReferenceStem{fileName, StemRole::other}.name());
    std::vector<std::string> tokens = words(MixReferenceNames::normalize(fileName));
    if (const auto key = MixReferenceNames::song(fileName)) {
        std::vector<std::string> aliases = key->aliases;
        // Longest first, so that an alias which begins another one does not match early and leave
        // part of the song's name in the tokens.
        std::stable_sort(aliases.begin(), aliases.end(), [](const std::string& a, const std::string& b) {
            return NameText::characterCount(a) > NameText::characterCount(b);
        });
        for (const std::string& alias : aliases) {
            const std::vector<std::string> aliasWords = words(alias);
            if (aliasWords.empty()) break;
            if (aliasWords.size() <= tokens.size() && std::equal(aliasWords.begin(), aliasWords.end(), tokens.begin())) {
                tokens.erase(tokens.begin(), tokens.begin() + long(aliasWords.size()));
                break;
            }
        }
    }
    std::optional<int64_t> number;
    // Only a number directly before the first other word counts: 01 KICK gives 1, while KICK 2 or
    // numbers alone give none.
    const auto nonNumeric = std::find_if(tokens.begin(), tokens.end(), [](const std::string& t) { return !NameText::isAllNumbers(t); });
    if (nonNumeric != tokens.end() && nonNumeric != tokens.begin()) {
        const std::string& candidate = *(nonNumeric - 1);
        // At most two ASCII digits, which also keeps stoll within range; 345 is no track number.
        bool digits = candidate.size() <= 2 && !candidate.empty();
        for (char c : candidate) digits = digits && c >= '0' && c <= '9';
        if (digits) number = std::stoll(candidate);
    }
    if (number && nameWords.size() >= 2 && nameWords[0] == std::to_string(*number)) nameWords.erase(nameWords.begin());
    return {titleCase(nameWords), number};
}

Report write(const fs::path& stems, const fs::path& into, int sampleRate, const std::optional<std::string>& title,
             const Decode& decode)
{
    const auto started = std::chrono::steady_clock::now();
    // A path ending in a slash has an empty filename, so the name is taken from its parent path.
    const std::string folderName = stems.filename().empty() ? stems.parent_path().filename().string() : stems.filename().string();
    const std::vector<fs::path> files = stemFiles(stems);
    if (files.empty()) throw Failure::noStems(folderName);

    std::string songTitle;
    // A given title wins, then the folder's name, then the first stem whose name is known.
    if (title) {
        songTitle = *title;
    } else if (const auto key = MixReferenceNames::song(folderName)) {
        songTitle = key->title;
    } else {
        for (const fs::path& file : files)
            if (const auto k = MixReferenceNames::song(file.filename().string())) {
                songTitle = k->title;
                break;
            }
        if (songTitle.empty()) throw Failure::unknownSong(folderName);
    }
    const std::string songFolder = Song::fileSafe(songTitle) + "." + std::string(SongDocument::folderExtension);
    if (songFolder.front() == '.') throw Failure::hiddenTitle(songTitle);

    Report report;
    report.title = songTitle;
    report.sampleRate = sampleRate;
    std::vector<Planned> planned;
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        const StemRole role = StemRole::of(name);
        if (role == StemRole::return_ || role == StemRole::whole || role == StemRole::other) {
            report.skipped.push_back(name);
            continue;
        }
        // Both decoders are asked for the song's rate, because nothing later resamples.
        std::vector<std::vector<float>> channels =
            decode ? decode(file, double(sampleRate)) : Importer::decode(file, double(sampleRate));
        const auto [trackTitle, index] = trackName(name);
        // Mono, or stereo with matching channels, becomes one track; anything else is split into
        // one track per channel.
        if (channels.size() == 1 || sameChannels(channels)) {
            planned.push_back({trackTitle, role, index, std::move(channels[0]), {name}});
            continue;
        }
        for (size_t c = 0; c < channels.size(); ++c) {
            const std::string suffix = c == 0 ? " L" : c == 1 ? " R" : " " + std::to_string(c + 1);
            planned.push_back({trackTitle + suffix, role, index, std::move(channels[c]), {name}});
        }
    }
    // Sorted first so that a fold lists its members in track order, and again afterwards because
    // the mix has a new name and perhaps another number.
    std::stable_sort(planned.begin(), planned.end(), before);
    fold(planned, report.folded);
    std::stable_sort(planned.begin(), planned.end(), before);
    if (planned.size() > maxTracks) throw Failure::tooMany(songTitle, int64_t(planned.size()));
    // Stems were found, but each was skipped or gave no channels.
    if (planned.empty()) throw Failure::noStems(folderName);

    std::string notes = "The original tracks: " + folderName + " (" + std::to_string(files.size()) +
                        " stems), written by mix-reference songs.";
    if (!report.folded.empty()) notes += " Folded to fit the sixteen: " + joined(report.folded, "; ") + ".";
    if (!report.skipped.empty()) notes += " Left out: " + joined(report.skipped, ", ") + ".";

    fs::create_directories(into);
    // Built beside the target because a rename cannot cross file systems.
    const fs::path building = hiddenBeside(into, songFolder, "building");
    try {
        writeSong(building, songTitle, sampleRate, notes, planned);
        swapIn(building, into / songFolder, into, songFolder);
    } catch (...) {
        // Cleanup failures go into `error`, so the original exception reaches the caller.
        std::error_code error;
        fs::remove_all(building, error);
        throw;
    }
    report.url = into / songFolder;
    for (const Planned& p : planned) report.tracks.push_back(p.name);
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
}

} // namespace RuruvavOzed::StemsSong
