#include "OxbaneStudio/Model/Controller/SongRead.h"

#include "RuruvavOzed/Song/SongFileError.h"

#include <algorithm>

namespace OxbaneStudio {

using namespace RuruvavOzed;
namespace fs = std::filesystem;

SongRead SongRead::of(const fs::path& folder, const Held& held)
{
    SongRead read;
    read.identity = SongLock::identity(folder);
    if (!read.identity) {
    } else if (std::find(held.identities.begin(), held.identities.end(), *read.identity) != held.identities.end()) {
        read.heldHere = true;
        return read;
    } else {
        for (const fs::path& owned : held.folders)
            if (SongLock::identity(owned) == read.identity) {
                read.heldHere = true;
                read.heldBy = owned;
                return read;
            }
    }
    // A song opens in one studio at a time: two studios on one song would each save song.json in
    // turn, and the later save would put back what the other had changed.
    read.locked = read.lock.take(folder);
    if (read.locked == SongLock::Outcome::heldElsewhere)
        return read;
    try {
        read.document = SongDocument::open(folder, &read.notices, &read.bytes, &read.seen);
    } catch (const SongFileError& error) {
        if (error.kind() == SongFileError::Kind::take)
            read.takeError = error.what();
    } catch (const std::exception&) {
    }
    if (!read.document)
        read.lock.release();
    return read;
}

} // namespace OxbaneStudio
