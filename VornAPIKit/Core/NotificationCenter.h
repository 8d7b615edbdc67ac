#pragma once

#include <QString>

#include <functional>
#include <map>
#include <mutex>

namespace VornAPIKit {

// The process's default notification centre: named notifications without payload, delivered
// synchronously on the posting thread to every observer of that name.
class NotificationCenter {
public:
    static NotificationCenter &defaultCenter();

    int observe(const QString &name, std::function<void()> callback);
    void removeObserver(int id);
    void post(const QString &name);

private:
    struct Observer {
        QString name;
        std::function<void()> callback;
    };
    std::mutex lock_;
    int nextId_ = 1;
    std::map<int, Observer> observers_;
};

} // namespace VornAPIKit
