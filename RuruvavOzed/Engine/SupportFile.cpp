/*
 * Reads, writes and sets aside files in the folder that holds the latency store, mostly turning
 * filesystem errors into return values. A caller finds the path with url, and readJSON then tells
 * a missing file (no json, flag clear) from one that is unreadable or malformed (flag set).
 */
#include "RuruvavOzed/Engine/SupportFile.h"

#include "RuruvavOzed/Engine/Latency.h"
#include "RuruvavOzed/Song/AtomicFile.h"

#include <system_error>

namespace RuruvavOzed::SupportFile {

std::filesystem::path url(const std::string& name)
{
    return Latency::storeURL().parent_path() / name;
}

JSONRead readJSON(const std::filesystem::path& url)
{
    JSONRead result;
    std::error_code missing;
    // symlink_status does not follow a link, so a dangling one counts as present and goes on to
    // the read.
    if (!std::filesystem::exists(std::filesystem::symlink_status(url, missing)))
        return result;
    std::string bytes;
    try {
        bytes = AtomicFile::read(url);
    } catch (const std::filesystem::filesystem_error&) {
        result.undecodable = true;
        return result;
    }
    // With exceptions turned off, malformed text, an empty file included, comes back as a
    // discarded value. The text "null" is valid and yields a present json holding null.
    auto json = nlohmann::json::parse(bytes, nullptr, false);
    if (json.is_discarded())
        result.undecodable = true;
    else
        result.json = std::move(json);
    return result;
}

std::filesystem::path moveAside(const std::filesystem::path& url)
{
    try {
        return AtomicFile::moveAside(url);
    } catch (const std::filesystem::filesystem_error&) {
        return {};
    }
}

bool writeAtomically(const std::filesystem::path& url, const std::string& bytes)
{
    try {
        if (url.has_parent_path())
            std::filesystem::create_directories(url.parent_path());
        AtomicFile::write(url, bytes);
        return true;
    } catch (const std::filesystem::filesystem_error&) {
        return false;
    }
}

void removeLeftovers()
{
    // Every file the studio writes into the support folder.
    AtomicFile::removeLeftovers(Latency::storeURL().parent_path(), {"effects.json", "inputs.json", "interface.json", "latency.json", "loudness.json",
                                                        "mix-reference.json"});
}

std::string pretty(const nlohmann::json& json)
{
    // nlohmann's object type keeps its keys sorted.
    return json.dump(2);
}

} // namespace RuruvavOzed::SupportFile
