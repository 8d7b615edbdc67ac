#pragma once
// One opening of a track's EQ popover: the shape and on switch being edited, what the track had when
// it opened (so that closing can tell whether anything changed), and the audition: the track's audio
// looped through a live EQ unit on a graph of its own, beside the engine and the monitoring graph,
// every edit heard at once.
#include "RuruvavOzed/Boards/EQShape.h"
#include "RuruvavOzed/Song/HeldSamples.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Units {
class EffectUnit;
class LiveGraph;
class UnitRegistry;
} // namespace Platform::Units

namespace OxbaneStudio {

class TrackEQSession : public QObject {
    Q_OBJECT
public:
    enum class Scope { board, song };

    explicit TrackEQSession(std::optional<std::pair<RuruvavOzed::EQShape, bool>> current,
                            Platform::Units::UnitRegistry* units = nullptr, QObject* parent = nullptr);
    ~TrackEQSession() override;

    const RuruvavOzed::EQShape& shape() const { return shape_; }
    void setShape(const RuruvavOzed::EQShape& shape);
    bool on() const { return on_; }
    void setOn(bool on);
    bool isPlaying() const { return isPlaying_; }
    bool preparing() const { return preparing_; }
    void setPreparing(bool preparing);
    const std::string& message() const { return message_; }
    bool removed() const { return removed_; }
    void setRemoved(bool removed);
    Scope scope() const { return scope_; }
    void setScope(Scope scope);
    bool hadEQ() const { return hadEQ_; }

    // Whether committing would change the song.
    bool changed() const;

    // Plays one channel of audio at its rate, looped, through the EQ to the device (none: the default
    // output) at the output volume `level`, read a block at a time ahead of what plays from where it
    // is held (a long track's scratch file is never brought into memory). Problems go to `message`.
    void start(RuruvavOzed::HeldSamples audio, double sampleRate, std::optional<uint32_t> deviceID, float level);
    void start(std::vector<float> audio, double sampleRate, std::optional<uint32_t> deviceID, float level);
    void stop();
    // The running EQ unit, for tests; null while idle.
    const Platform::Units::EffectUnit* unit() const { return unit_.get(); }
    const Platform::Units::LiveGraph* graph() const { return graph_.get(); }

signals:
    void changedState();

private:
    void push();
    void publish();

    RuruvavOzed::EQShape shape_;
    bool on_ = true;
    bool isPlaying_ = false;
    bool preparing_ = false;
    std::string message_;
    bool removed_ = false;
    Scope scope_ = Scope::board;
    bool hadEQ_ = false;
    RuruvavOzed::EQShape before_;
    bool beforeOn_ = true;

    Platform::Units::UnitRegistry* units_;
    std::unique_ptr<Platform::Units::LiveGraph> graph_;
    std::unique_ptr<Platform::Units::EffectUnit> unit_;
};

} // namespace OxbaneStudio
