/*
 * Lists the WAV files in a song's audio folder that the song does not reference, and moves a
 * single file to the trash. Both paths check types with symlink_status, which looks at a link
 * itself and not at its target. Both take error codes, so a folder that cannot be read gives an
 * empty list rather than an exception.
 */
#include "OxbaneStudio/Model/Controller/OrphanAudio.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cctype>

namespace OxbaneStudio::OrphanAudio {

namespace fs = std::filesystem;

namespace {

bool endsInWAV(const std::string& name)
{
    // Without this check, size() - 4 would wrap around for a shorter name and substr would throw.
    if (name.size() < 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return tail == ".wav";
}

} // namespace

std::vector<std::string> find(const fs::path& audioFolder, const RuruvavOzed::Song& song)
{
    std::vector<std::string> names;
    std::error_code error;
    if (fs::symlink_status(audioFolder, error).type() != fs::file_type::directory)
        return names;
    fs::directory_iterator it(audioFolder, error);
    if (error)
        return names;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        const std::string name = it->path().filename().string();
        std::error_code kindError;
        if (it->symlink_status(kindError).type() != fs::file_type::regular)
            continue;
        if (endsInWAV(name) && !song.references(name))
            names.push_back(name);
    }
    // Directory iteration has no specified order, so the sort is what makes the list repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

bool trash(const fs::path& file)
{
    std::error_code error;
    if (fs::symlink_status(file, error).type() != fs::file_type::regular)
        return false;
    // The trash lives in the user's data folder, which a fresh account may not have made yet.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return QFile::moveToTrash(QString::fromStdString(file.string()));
}

} // namespace OxbaneStudio::OrphanAudio
