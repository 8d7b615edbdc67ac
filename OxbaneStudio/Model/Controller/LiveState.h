#pragma once
// The meters and the playhead, written by the controller's tick thirty times a second. Apart from
// the controller so that a meter moving repaints only the views that draw meters.

#include <QObject>

#include <cstdint>
#include <limits>
#include <vector>

namespace OxbaneStudio {

class LiveState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    std::int64_t playhead = 0; // samples at the song's rate
    std::vector<float> meters = std::vector<float>(16, 0.0f);
    std::vector<float> inputLevels;
    std::vector<float> returnMeters{0, 0};
    std::vector<float> masterMeters{0, 0};
    float masterReduction = 0;
    std::vector<float> drumBusMeters{0, 0};
    float drumBusReduction = 0;
    std::vector<float> masterLoudness = std::vector<float>(3, -std::numeric_limits<float>::infinity());

    // Stores the value and tells observers, when it differs.
    template <class T>
    void publish(T LiveState::*field, T value)
    {
        if (this->*field == value)
            return;
        this->*field = std::move(value);
        emit changed();
    }
    // The playhead is announced on every write while playing, changed or not.
    void publishPlayhead(std::int64_t value)
    {
        playhead = value;
        emit changed();
    }

signals:
    void changed();
};

} // namespace OxbaneStudio
