#pragma once
// A long job's progress handed from its worker to the window's thread. The worker keeps the newest
// whole percent in an atomic and asks for a delivery by the method's name, so that the call Qt
// queues is made inside Qt and holds nothing the worker wrote: a lambda posted from the worker is
// made there and read on the window's thread behind Qt's own lock, a hand-over no race checker
// sees. What is shown is read on the window's thread, where it was made.

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

namespace OxbaneStudio {

class ProgressHandOver : public QObject {
    Q_OBJECT
public:
    /// A reporter to call on any thread with the fraction done; `show` gets the newest whole
    /// percent on the thread this is called on, at most once for each percent reported.
    static std::function<void(double)> reporter(std::function<void(int percent)> show);

private:
    ProgressHandOver(std::function<void(int)> show, std::shared_ptr<const std::atomic<int>> percent);
    Q_INVOKABLE void deliver();

    std::function<void(int)> show_;
    std::shared_ptr<const std::atomic<int>> percent_;
};

} // namespace OxbaneStudio
