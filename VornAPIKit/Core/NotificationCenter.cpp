#include "VornAPIKit/Core/NotificationCenter.h"

#include <vector>

namespace VornAPIKit {

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

int NotificationCenter::observe(const QString &name, std::function<void()> callback)
{
    std::lock_guard guard(lock_);
    const int id = nextId_++;
    observers_.emplace(id, Observer{name, std::move(callback)});
    return id;
}

void NotificationCenter::removeObserver(int id)
{
    std::lock_guard guard(lock_);
    observers_.erase(id);
}

void NotificationCenter::post(const QString &name)
{
    std::vector<std::function<void()>> callbacks;
    {
        std::lock_guard guard(lock_);
        for (const auto &[id, observer] : observers_) {
            if (observer.name == name)
                callbacks.push_back(observer.callback);
        }
    }
    for (const auto &callback : callbacks)
        callback();
}

} // namespace VornAPIKit
