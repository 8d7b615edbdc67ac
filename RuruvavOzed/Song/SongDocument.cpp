#include "RuruvavOzed/Song/SongDocument.h"

#include "RuruvavOzed/Export/ExportClaim.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/JSONWriter.h"
#include "RuruvavOzed/Song/WAVFileReader.h"

#include <algorithm>
#include <map>
#include <system_error>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace RuruvavOzed {

namespace fs = std::filesystem;

namespace {

std::string describe(const fs::filesystem_error& error)
{
    if (error.code() == std::errc::no_such_device)
        return "it is not a regular file";
    return error.code().message();
}

// A take file reached through a symbolic link (the link itself, or an audio folder that is one)
// would be read from wherever the link points; such takes are refused like names with a path.
void refuseLinkedTakes(Song& song, const fs::path& audio, std::vector<std::string>& notices)
{
    std::error_code error;
    const bool folderIsLink = fs::symlink_status(audio, error).type() == fs::file_type::symlink;
    std::erase_if(song.takes, [&](const Take& take) {
        std::error_code missing;
        const bool linked =
            folderIsLink || fs::symlink_status(audio / take.file, missing).type() == fs::file_type::symlink;
        if (linked)
            notices.push_back("A take on track " + std::to_string(take.track) + " names \"" + take.file
                              + "\", which is a link rather than a file of the song's audio folder; the take was left out.");
        return linked;
    });
}

// A take whose file is not there, or is not a regular file (a pipe would never be read, a folder
// cannot be), plays as silence: the user hears of it when the song opens, not by listening.
void noticeUnplayableTakes(const Song& song, const fs::path& audio, std::vector<std::string>& notices)
{
    for (const Take& take : song.takes) {
        if (!Take::isBareFileName(take.file))
            continue; // refused with its own notice when the song was read
        std::error_code error;
        if (fs::symlink_status(audio / take.file, error).type() != fs::file_type::regular)
            notices.push_back("A take on track " + std::to_string(take.track) + " names \"" + take.file
                              + "\", which is missing from the song's audio folder or not a regular file; it plays as silence.");
    }
}

// A take whose file holds less than song.json declares (a hand edit, a file cut short by a crash, a
// copy or a sync still under way) keeps covering what it declares: past its file's end it plays
// silence, so the takes under it stay cut away, and the song keeps its length until the user changes
// that take, as the file may yet be whole. The user hears of it when the song opens. A file that
// cannot be read is noticed as unplayable.
void noticeTakesShortOfTheirFiles(const Song& song, const fs::path& audio, std::vector<std::string>& notices)
{
    std::map<std::string, std::optional<std::int64_t>> frames; // by file; none when unreadable
    for (const Take& take : song.takes) {
        if (take.lengthSamples <= 0 || take.fileOffset < 0 || !Take::isBareFileName(take.file))
            continue;
        auto [known, fresh] = frames.try_emplace(take.file);
        if (fresh) {
            std::error_code error;
            if (fs::symlink_status(audio / take.file, error).type() == fs::file_type::regular) {
                try {
                    known->second = WAVFile::Reader(audio, take.file).info().frames;
                } catch (const std::exception&) {
                    // Not a WAV file this studio reads: it plays as silence.
                }
            }
        }
        if (!known->second)
            continue;
        const __int128 held = static_cast<__int128>(*known->second) - take.fileOffset;
        if (take.lengthSamples <= held)
            continue;
        const std::int64_t kept = held > 0 ? static_cast<std::int64_t>(held) : 0;
        notices.push_back("A take on track " + std::to_string(take.track) + " plays "
                          + std::to_string(take.lengthSamples) + " samples of \"" + take.file + "\", which holds "
                          + (kept > 0 ? std::to_string(kept) + " from where the take starts in it; the rest plays as silence."
                                      : std::string("none from where the take starts in it; it plays as silence.")));
    }
}

// Values below zero are never written by the studio: a hand edit or a damaged file. What they
// leave unheard is said like the other takes that cannot play as given.
void noticeNegativeTakeValues(const Song& song, std::vector<std::string>& notices)
{
    for (const Take& take : song.takes) {
        const std::string named = "A take on track " + std::to_string(take.track) + " names \"" + take.file + "\" with ";
        if (take.lengthSamples < 0)
            notices.push_back(named + "a length of " + std::to_string(take.lengthSamples) + " samples; it is never heard.");
        else if (take.startSample < 0 && take.lengthSamples > 0)
            notices.push_back(named + "a start of " + std::to_string(take.startSample)
                              + " samples, before the song's; what lies before the song's start is not heard.");
        if (take.fileOffset < 0 && take.lengthSamples > 0)
            notices.push_back(named + "an offset of " + std::to_string(take.fileOffset)
                              + " samples, before its file's start; it plays as silence.");
    }
}

void refuseTakesPastTheEnd(const Song& song, const fs::path& folder)
{
    const std::int64_t limit = SongDocument::longestSongSamples(song.sampleRate);
    for (const Take& take : song.takes) {
        const bool startsPast = take.startSample > limit;
        if (!startsPast && take.endSample() <= limit)
            continue;
        throw SongFileError(SongFileError::Kind::take,
                            folder.filename().string() + " was not opened: a take on track " + std::to_string(take.track)
                                + " names \"" + take.file + "\" and " + (startsPast ? "starts" : "ends") + " at sample "
                                + std::to_string(startsPast ? take.startSample : take.endSample()) + ", past the "
                                + std::to_string(SongDocument::longestSongHours) + " hours a song can last.");
    }
}

// The song's file as it stands, kept as its backup before a save replaces it: a second link to it
// (a save costs no copy). The older backup goes first (at once when the caller knows there is one);
// should the link then fail (a file system without links), the song has none until a save on a disk
// that has them, and the save goes on. True when the backup is the song's file.
bool keepBackup(const fs::path& json, const fs::path& backup, bool older)
{
    if (!older) {
        if (::link(json.c_str(), backup.c_str()) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    ::unlink(backup.c_str());
    return ::link(json.c_str(), backup.c_str()) == 0;
}

// The song of a folder whose song.json is no song, from its backup: none when the backup is not
// there or does not read as a song either. The damaged file is moved aside, never removed, and the
// backup's bytes put in its place, so that the folder is a song folder again whatever happens next.
std::optional<Song> songFromBackup(const fs::path& folder, const SongFileError& damage, bool empty,
                                   std::vector<std::string>& notices, std::string& bytes)
{
    const SongDocument document{folder, Song("", 1)};
    std::string kept;
    std::vector<std::string> refused;
    std::optional<Song> song;
    // A link in the backup's place would have the song read from wherever it points.
    std::error_code look;
    if (fs::symlink_status(document.backupURL(), look).type() != fs::file_type::regular)
        return std::nullopt;
    try {
        kept = AtomicFile::read(document.backupURL());
        song = Song::decode(kept, &refused);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    std::string said = empty ? std::string("The song file is empty.") : std::string(damage.what());
    said += " " + folder.filename().string() + " was opened from its backup, as it stood before its last save; ";
    try {
        const fs::path aside = AtomicFile::moveAside(document.jsonURL());
        said += "the damaged file was kept as " + aside.filename().string() + ".";
        try {
            AtomicFile::write(document.jsonURL(), kept);
        } catch (const fs::filesystem_error&) {
            // The next save writes it.
        }
    } catch (const fs::filesystem_error& error) {
        said += "the damaged file could not be moved aside (" + describe(error) + "), and the next save keeps it beside the song.";
    }
    notices.push_back(std::move(said));
    notices.insert(notices.end(), refused.begin(), refused.end());
    bytes = std::move(kept);
    return song;
}

void makeFolder(const fs::path& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        throw SongFileError(SongFileError::Kind::folder,
                            "The folder " + folder.string() + " could not be made: " + error.message() + ".");
}

} // namespace

std::int64_t SongDocument::longestSongSamples(std::int64_t sampleRate)
{
    return longestSongHours * 3600 * std::clamp<std::int64_t>(sampleRate, 8000, 768000);
}

SongDocument SongDocument::create(const fs::path& at, const std::string& name)
{
    SongDocument document = made(at, name);
    document.save();
    return document;
}

SongDocument SongDocument::made(const fs::path& at, const std::string& name)
{
    makeFolder(at);
    SongDocument document{at, Song(name, 1)};
    makeFolder(document.audioURL());
    makeFolder(document.exportsURL());
    return document;
}

std::optional<fs::path> SongDocument::save(SongFilesSeen* seen) const
{
    // What the owner's save needs first is song.json in place: the audio folder, there all along
    // unless someone removed it, is looked at after.
    if (!seen)
        makeFolder(audioURL());

    std::string bytes;
    try {
        bytes = song.encode();
    } catch (const JSONWriter::Error& error) {
        throw SongFileError(SongFileError::Kind::encode, std::string("The song could not be saved: ") + error.what());
    }

    // Replacing a file that no longer reads back would lose whatever the user can still recover from
    // it by hand, so such a file is kept under another name.
    std::optional<fs::path> movedAside;
    struct stat info {};
    const bool exists = ::lstat(jsonURL().c_str(), &info) == 0;
    if (exists || errno != ENOENT) {
        const std::optional<FileIdentity> standing = exists && S_ISREG(info.st_mode)
                                                         ? std::optional<FileIdentity>(FileIdentity::of(info))
                                                         : std::nullopt;
        bool readable = standing && seen && seen->json() == standing;
        if (!readable) {
            try {
                Song::decode(AtomicFile::read(jsonURL()));
                readable = true;
            } catch (const std::exception&) {
                readable = false;
            }
        }
        if (!readable && exists) {
            try {
                movedAside = AtomicFile::moveAside(jsonURL());
            } catch (const fs::filesystem_error& error) {
                throw SongFileError(SongFileError::Kind::write,
                                    "The song could not be saved: the damaged song file in its place could not be "
                                    "kept aside ("
                                        + describe(error) + ").");
            }
        } else if (readable && !(standing && seen && seen->backup() && seen->backup()->sameButForLinks(*standing))) {
            // The backup is known by the file it was linked to as that file stood before: the link
            // itself changed the file's change time.
            if (keepBackup(jsonURL(), backupURL(), seen && seen->backup().has_value()) && seen)
                seen->setBackup(standing);
        }
    }

    try {
        AtomicFile::write(jsonURL(), bytes);
    } catch (const fs::filesystem_error& error) {
        throw SongFileError(SongFileError::Kind::write,
                            "The song could not be saved to " + jsonURL().string() + ": " + describe(error) + ".");
    }
    if (seen) {
        seen->setJson(FileIdentity::look(jsonURL()), bytes);
        makeFolder(audioURL());
    }
    return movedAside;
}

SongDocument SongDocument::open(const fs::path& folder, std::vector<std::string>* notices, std::string* read,
                                std::optional<FileIdentity>* seen)
{
    const fs::path json = folder / "song.json";
    AtomicFile::removeLeftovers(folder, {"song.json"});
    std::string bytes;
    struct stat info {};
    std::optional<FileIdentity> readFile;
    try {
        bytes = AtomicFile::read(json, &info);
        readFile = FileIdentity::of(info);
    } catch (const fs::filesystem_error& error) {
        throw SongFileError(SongFileError::Kind::read,
                            "The song file " + json.string() + " could not be read: " + describe(error) + ".");
    }
    std::vector<std::string> refused;
    // A file that does not decode stays where it is (a newer version of the studio may have written
    // it); the next save of this folder moves it aside instead of replacing it.
    Song song("", 1);
    try {
        song = Song::decode(bytes, &refused);
    } catch (const SongFileError& error) {
        // JSON that holds no song is as lost to the user as a file cut short: a whole backup beside
        // it holds the song as it stood before its last save.
        if (error.kind() != SongFileError::Kind::damaged && error.kind() != SongFileError::Kind::decode)
            throw;
        auto kept = songFromBackup(folder, error, bytes.empty(), refused, bytes);
        if (!kept)
            throw;
        song = std::move(*kept);
        readFile.reset();
    } catch (const std::exception& error) {
        // Whatever else refuses the file, the caller hears it as the song-file error it expects.
        throw SongFileError(SongFileError::Kind::decode, std::string("The song file is damaged: ") + error.what());
    }
    song.normalize();
    refuseLinkedTakes(song, folder / "audio", refused);
    noticeUnplayableTakes(song, folder / "audio", refused);
    noticeNegativeTakeValues(song, refused);
    noticeTakesShortOfTheirFiles(song, folder / "audio", refused);
    refuseTakesPastTheEnd(song, folder);
    if (notices)
        notices->insert(notices->end(), refused.begin(), refused.end());
    // A killed export, or a quit that would not wait for a stopped one's removal, leaves its hidden
    // work folder and lock behind; a song that is never exported again would keep them for good, so
    // the song sweeps its own when it opens (a running export holds its lock and keeps them). They
    // can be gigabytes: the open does not wait for their removal.
    Exporter::ExportClaim::sweepAside(folder / "exports");
    if (read)
        *read = std::move(bytes);
    if (seen)
        *seen = readFile;
    return SongDocument{folder, std::move(song)};
}

std::optional<fs::path> SongDocument::audioFile(const Take& take) const
{
    if (!Take::isBareFileName(take.file))
        return std::nullopt;
    return audioURL() / take.file;
}

} // namespace RuruvavOzed
