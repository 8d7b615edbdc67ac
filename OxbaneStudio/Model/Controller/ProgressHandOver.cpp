#include "OxbaneStudio/Model/Controller/ProgressHandOver.h"

#include <algorithm>

namespace OxbaneStudio {

ProgressHandOver::ProgressHandOver(std::function<void(int)> show, std::shared_ptr<const std::atomic<int>> percent)
    : show_(std::move(show)), percent_(std::move(percent))
{
}

std::function<void(double)> ProgressHandOver::reporter(std::function<void(int percent)> show)
{
    auto percent = std::make_shared<std::atomic<int>>(-1);
    // Ended by the last reporter, on whichever thread lets go of it: on its own thread, after the
    // deliveries queued before.
    std::shared_ptr<ProgressHandOver> receiver(new ProgressHandOver(std::move(show), percent),
                                               [](ProgressHandOver* handOver) { handOver->deleteLater(); });
    return [receiver, percent](double fraction) {
        // Whole percents only: a job reporting often posts at most a hundred times.
        const int whole = std::clamp(int(fraction * 100), 0, 100);
        if (percent->exchange(whole) != whole)
            QMetaObject::invokeMethod(receiver.get(), "deliver", Qt::QueuedConnection);
    };
}

void ProgressHandOver::deliver() { show_(percent_->load()); }

} // namespace OxbaneStudio
