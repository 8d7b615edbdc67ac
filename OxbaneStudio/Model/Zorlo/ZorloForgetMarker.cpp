#include "OxbaneStudio/Model/Zorlo/ZorloForgetMarker.h"

#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Model/Zorlo/ZorloKeyringQueue.h"
#include "Platform/Files/WholeFile.h"
#include "RuruvavOzed/Engine/Latency.h"

#include <QFile>

#include <filesystem>
#include <system_error>

#include <sys/stat.h>

namespace OxbaneStudio {

namespace {

// The marker's writes, apart from the keyring's: a Forget is marked even while the keyring stalls.
ZorloKeyringQueue &writes()
{
    static ZorloKeyringQueue *queue = new ZorloKeyringQueue;
    return *queue;
}

} // namespace

ZorloForgetMarker *ZorloForgetMarker::user()
{
    // A run of the test harness keeps the key in memory only: it has no Forget to keep.
    static ZorloForgetMarker *marker =
        HarnessLaunch::isActive(VornChatStore::processEnvironment())
            ? nullptr
            : new ZorloForgetMarker(QString::fromStdString(
                  (RuruvavOzed::Latency::storeURL().parent_path() / "zorlo-key-forgotten").string()));
    return marker;
}

ZorloForgetMarker::ZorloForgetMarker(QString path) : path_(std::move(path)) {}

void ZorloForgetMarker::mark()
{
    writes().post([path = std::filesystem::path(path_.toStdString())] {
        // Written whole beside its place and renamed into it, without a sync: the mark must outlive
        // the process, which the rename gives at once, while a sync on a busy disk would hold the
        // process's end past the quit's second (an exit waits for a thread inside a sync). A power cut
        // before the kernel writes it back costs the Forget, never a key. Where it cannot be kept, the
        // Forget rests on the keyring's answer before the quit.
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        using Platform::Files::WholeFile;
        WholeFile::replace(QByteArray(path.c_str()), "The workspace key is to be removed from the keyring.\n",
                           {.readers = WholeFile::Readers::owner, .flush = false});
    });
}

void ZorloForgetMarker::clear()
{
    writes().post([path = std::filesystem::path(path_.toStdString())] {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    });
}

bool ZorloForgetMarker::pending() const
{
    // Only a regular file counts: a FIFO or a folder there holds no Forget (and is never opened).
    struct stat info {};
    return ::lstat(QFile::encodeName(path_).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool ZorloForgetMarker::settle(std::chrono::milliseconds limit) { return writes().settle(limit); }

} // namespace OxbaneStudio
