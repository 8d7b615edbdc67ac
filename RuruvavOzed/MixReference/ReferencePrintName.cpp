/*
 * Splits a print's file name into song, revision and flags. The name is first reduced to
 * upper-case tokens; the first revision token ends the song title, and the words after it can only
 * set flags. A name lacking either a title or a revision gives no result.
 */
#include "RuruvavOzed/MixReference/ReferencePrintName.h"

#include "RuruvavOzed/MixReference/MixReferenceNames.h"
#include "RuruvavOzed/MixReference/NameText.h"

#include <charconv>

namespace RuruvavOzed {
namespace {

struct Revision {
    int64_t number;
    bool limited;
};

// "M3", "M12L", "M02": an M, number characters that read as a signed 64-bit decimal, maybe an L.
std::optional<Revision> revisionToken(const std::string& token) {
    if (NameText::characterCount(token) < 2 || token[0] != 'M') return std::nullopt;
    const bool limited = token.size() >= 2 && token.back() == 'L';
    // "M12L" leaves "12" and "M3" leaves "3"; "ML" leaves nothing and is refused on the next line.
    const std::string middle = token.substr(1, token.size() - 1 - (limited ? 1 : 0));
    if (middle.empty() || !NameText::isAllNumbers(middle)) return std::nullopt;
    int64_t number = 0;
    const auto [end, error] = std::from_chars(middle.data(), middle.data() + middle.size(), number);
    // from_chars reads ASCII digits only, so other number characters that passed the test above
    // stop it early, and a value beyond 64 bits sets the error.
    if (error != std::errc() || end != middle.data() + middle.size()) return std::nullopt;
    return Revision{number, limited};
}

} // namespace

std::optional<ReferencePrintName> ReferencePrintName::parse(const std::string& fileName) {
    ReferencePrintName print;
    std::string song;
    bool found = false;
    for (const std::string& token : MixReferenceNames::tokens(fileName)) {
        if (!found) {
            if (const auto revision = revisionToken(token)) {
                found = true;
                print.revision = revision->number;
                print.limited = revision->limited;
            } else if (token != "DFT") {
                song += (song.empty() ? "" : " ") + token;
            }
            continue;
        }
        if (token == "MASTER") print.master = true;
        if (token == "INST" || token == "ISNT" || token == "INSTRUMENTAL") print.instrumental = true;
    }
    if (!found || song.empty()) return std::nullopt;
    print.song = song;
    // A trailing L on the revision marks a master even without the word itself.
    print.master = print.master || print.limited;
    return print;
}

} // namespace RuruvavOzed
