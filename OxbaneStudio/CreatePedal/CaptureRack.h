#pragma once
// What the capture session asks of the effects host. The host implements it; the session holds
// it weakly, so a window that outlives its host never reaches a dead one.

namespace OxbaneStudio {

class CaptureRack {
public:
    virtual ~CaptureRack() = default;
    virtual bool isMonitoring() const = 0;
    virtual void stopMonitoring() = 0;
};

} // namespace OxbaneStudio
