// libFuzzer target for song.json, read as the studio opens a song folder: any bytes open as a song
// or fail with a SongFileError, and a song that opens saves and opens again unchanged, so nothing
// a user's file held is lost by the next save.

#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/SongFileError.h"
#include "tools/fuzz/FuzzScratch.h"

#include <cstddef>
#include <cstdint>

using namespace RuruvavOzed;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path folder = OxbFuzz::freshFile("fuzz.talvek/song.json", data, size).parent_path();
    std::optional<SongDocument> opened;
    try {
        std::vector<std::string> notices;
        opened = SongDocument::open(folder, &notices);
    } catch (const SongFileError&) {
        return 0;
    }
    OxbFuzz::require(!opened->save(), "a song that opened is saved over its own file");
    const SongDocument again = SongDocument::open(folder);
    OxbFuzz::require(again.song == opened->song, "a saved song opens again as it was");
    return 0;
}
