/*
 * Turns the dropped paths into one decision in two passes after the refusal check: the first
 * returns at a song folder, so the second gathers audio only when the drop holds none.
 */
#include "OxbaneStudio/Model/Controller/DropPlan.h"

#include "RuruvavOzed/Song/SongDocument.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace OxbaneStudio {

DropPlan DropPlan::of(bool songOpen, bool busy, const std::vector<std::filesystem::path>& urls)
{
    DropPlan plan;
    if (!accepts(songOpen, busy)) {
        plan.kind = Kind::refuse;
        return plan;
    }
    // path::extension() returns the extension with its dot, so the name compared with it needs one
    // too.
    std::string songExtension(1, '.');
    songExtension += RuruvavOzed::SongDocument::folderExtension;
    for (const auto& url : urls) {
        // A folder dropped with a trailing slash still names its extension.
        const std::filesystem::path named = url.has_filename() ? url : url.parent_path();
        if (named.extension().string() == songExtension) {
            plan.kind = Kind::openSong;
            plan.song = url;
            return plan;
        }
    }
    for (const auto& url : urls) {
        std::string extension = url.extension().string();
        // Lowercased so that Take.WAV counts as .wav; the lambda takes unsigned char because
        // std::tolower is undefined for negative values.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (extension == ".wav" || extension == ".wave" || extension == ".aif" || extension == ".aiff")
            plan.audio.push_back(url);
    }
    plan.kind = plan.audio.empty() ? Kind::nothing : Kind::importFiles;
    return plan;
}

} // namespace OxbaneStudio
