/*
 * Searches the open and closing owners through one list of borrowed pointers that all() builds
 * afresh, so a closing owner that has ended is passed over.
 */
#include "OxbaneStudio/Model/Controller/SongOwners.h"

#include <algorithm>

namespace OxbaneStudio {

std::vector<SongOwner*> SongOwners::all() const
{
    std::vector<SongOwner*> owners;
    if (open)
        owners.push_back(open.get());
    for (const auto& owner : closing)
        if (!owner->ended())
            owners.push_back(owner.get());
    return owners;
}

SongOwner* SongOwners::of(const SongLock::Identity& identity) const
{
    // An owner without a lock, or whose lock is being taken on the writer's thread, answers none,
    // which equals no identity: its song is not found here.
    for (SongOwner* owner : all())
        if (owner->identity() == identity)
            return owner;
    return nullptr;
}

std::pair<SongOwner*, std::size_t> SongOwners::finishingOf(std::uint64_t finish) const
{
    for (SongOwner* owner : all())
        for (std::size_t at = 0; at < owner->finishing.size(); ++at)
            if (owner->finishing[at].id == finish)
                return {owner, at};
    // 0 is also the first take's place, so only the null owner tells that nothing matched.
    return {nullptr, 0};
}

bool SongOwners::takesFinishing() const
{
    const std::vector<SongOwner*> owners = all();
    return std::any_of(owners.begin(), owners.end(), [](const SongOwner* owner) { return !owner->finishing.empty(); });
}

} // namespace OxbaneStudio
