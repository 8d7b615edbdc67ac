#pragma once

// A folder that takes no new file, as a read-only folder is to any user: its write bits go, and a
// test run as root gives up, on the calling thread, the right to write past them
// (CAP_DAC_OVERRIDE); threads started from it meanwhile have the same rights. Both come back when
// it goes.

#include <filesystem>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace TestFiles {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder))
    {
        namespace fs = std::filesystem;
        mode_ = fs::status(folder_).permissions();
        fs::permissions(folder_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        if (::syscall(SYS_capget, &header_, held_) != 0)
            return;
        __user_cap_data_struct lowered[2] = {held_[0], held_[1]};
        lowered[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective &= ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~ReadOnlyFolder()
    {
        if (lowered_)
            ::syscall(SYS_capset, &header_, held_);
        std::filesystem::permissions(folder_, mode_);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    std::filesystem::path folder_;
    std::filesystem::perms mode_{};
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct held_[2]{};
    bool lowered_ = false;
};

} // namespace TestFiles
