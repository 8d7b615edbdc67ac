#include "RuruvavOzed/Song/SongDocument.h"

#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/JSONWriter.h"

#include <system_error>

namespace RuruvavOzed {

namespace fs = std::filesystem;

namespace {

std::string describe(const fs::filesystem_error& error)
{
    return error.code().message();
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

SongDocument SongDocument::create(const fs::path& at, const std::string& name)
{
    makeFolder(at);
    SongDocument document{at, Song(name, 1)};
    makeFolder(document.audioURL());
    makeFolder(document.exportsURL());
    document.save();
    return document;
}

std::optional<fs::path> SongDocument::save() const
{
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
    std::error_code exists;
    if (fs::symlink_status(jsonURL(), exists).type() != fs::file_type::not_found && !exists) {
        bool readable = true;
        try {
            Song::decode(AtomicFile::read(jsonURL()));
        } catch (const std::exception&) {
            readable = false;
        }
        if (!readable) {
            try {
                movedAside = AtomicFile::moveAside(jsonURL());
            } catch (const fs::filesystem_error& error) {
                throw SongFileError(SongFileError::Kind::write,
                                    "The song could not be saved: the damaged song file in its place could not be "
                                    "kept aside ("
                                        + describe(error) + ").");
            }
        }
    }

    try {
        AtomicFile::write(jsonURL(), bytes);
    } catch (const fs::filesystem_error& error) {
        throw SongFileError(SongFileError::Kind::write,
                            "The song could not be saved to " + jsonURL().string() + ": " + describe(error) + ".");
    }
    return movedAside;
}

SongDocument SongDocument::open(const fs::path& folder, std::vector<std::string>* notices)
{
    const fs::path json = folder / "song.json";
    std::string bytes;
    try {
        bytes = AtomicFile::read(json);
    } catch (const fs::filesystem_error& error) {
        throw SongFileError(SongFileError::Kind::read,
                            "The song file " + json.string() + " could not be read: " + describe(error) + ".");
    }
    std::vector<std::string> refused;
    // A file that does not decode stays where it is (a newer version of the studio may have written
    // it); the next save of this folder moves it aside instead of replacing it.
    Song song = Song::decode(bytes, &refused);
    song.normalize();
    if (notices)
        notices->insert(notices->end(), refused.begin(), refused.end());
    return SongDocument{folder, std::move(song)};
}

std::optional<fs::path> SongDocument::audioFile(const Take& take) const
{
    if (!Take::isBareFileName(take.file))
        return std::nullopt;
    return audioURL() / take.file;
}

} // namespace RuruvavOzed
