#pragma once
// The errors of reading and writing a song folder, each with the English sentence shown to the user.

#include <stdexcept>
#include <string>

namespace RuruvavOzed {

class SongFileError : public std::runtime_error {
public:
    enum class Kind {
        folder,  // a folder of the song could not be made
        read,    // song.json is missing or cannot be read
        damaged, // song.json is not JSON at all: empty, cut short or written over (its backup may hold the song)
        decode,  // song.json is JSON but does not hold a song
        encode,  // the song holds a value the file cannot store
        write,   // song.json could not be written
        take,    // song.json holds a take the studio cannot lay out (the song folder is one all the same)
    };

    SongFileError(Kind kind, const std::string& description) : std::runtime_error(description), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

} // namespace RuruvavOzed
