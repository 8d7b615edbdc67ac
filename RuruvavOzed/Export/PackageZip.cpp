/*
 * Packs the regular files lying directly in a folder into a zip, under one top directory entry.
 * Entries are only queued at first; libzip reads and compresses the files inside zip_close, so
 * they must stay in place until then.
 */
#include "RuruvavOzed/Export/PackageZip.h"

#include "RuruvavOzed/Boards/RenderCancel.h"

#include <zip.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

namespace RuruvavOzed::PackageZip {

bool write(const std::filesystem::path& folder, const std::string& top, const std::filesystem::path& archive,
           const RenderCancel* cancel)
{
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // The entry's own status is tested, so symbolic links are left out, as are subfolders.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->symlink_status(ec).type() == std::filesystem::file_type::regular)
            files.push_back(it->path());
    if (ec)
        return false;
    // Directory order is unspecified; sorting gives the entries a repeatable order.
    std::sort(files.begin(), files.end());

    int error = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za)
        return false;
    // libzip polls this while closing, and a nonzero answer makes zip_close fail, so a cancel ends
    // in the cleanup below.
    if (cancel)
        zip_register_cancel_callback_with_state(
            za, [](zip_t*, void* flag) { return static_cast<const RenderCancel*>(flag)->isCancelled() ? 1 : 0; },
            nullptr, const_cast<RenderCancel*>(cancel));
    const std::string topEntry = top + "/";
    bool ok = zip_dir_add(za, topEntry.c_str(), ZIP_FL_ENC_UTF_8) >= 0;
    for (const auto& file : files) {
        if (!ok)
            break;
        zip_source_t* source = zip_source_file(za, file.c_str(), 0, -1);
        if (!source) {
            ok = false;
            break;
        }
        const std::string entry = topEntry + file.filename().string();
        const zip_int64_t index = zip_file_add(za, entry.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // libzip takes over the source only when the add succeeds.
            zip_source_free(source);
            ok = false;
            break;
        }
        const std::string ext = file.extension().string();
        const bool packed = ext == ".wav" || ext == ".als";
        ok = zip_set_file_compression(za, static_cast<zip_uint64_t>(index), packed ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                      packed ? 0 : 6) == 0;
    }
    // A failed zip_close leaves the handle open, so it still has to be discarded.
    if (!ok || zip_close(za) != 0) {
        zip_discard(za);
        std::filesystem::remove(archive, ec);
        return false;
    }
    return true;
}

} // namespace RuruvavOzed::PackageZip
