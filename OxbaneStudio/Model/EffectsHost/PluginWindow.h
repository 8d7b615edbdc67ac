#pragma once
// A loaded LV2 pedal's own window: the plug-in's X11 UI, opened in-process (through suil) inside a
// window of the studio. Values the UI sets reach the unit at once and are told through `edited`;
// values changed elsewhere reach the UI within a frame. Closing the window only hides it.
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QWindow;

namespace Platform::Units {
class EffectUnit;
}

namespace OxbaneStudio {

class PluginWindow : public QObject {
public:
    // None when the unit is no LV2 plug-in, has no X11 UI we can show, or the studio does not run on
    // X11; the UI is instantiated and the window shown otherwise.
    static std::unique_ptr<PluginWindow> open(std::shared_ptr<Platform::Units::EffectUnit> unit, const std::string& title,
                                              std::function<void()> edited);
    ~PluginWindow() override;

    QWindow* window() const;
    // Shows it again and brings it to the front.
    void raise();
    // What the UI's port-write callback brings for a control value: a writable port takes it and
    // the edit is told; any other port is left alone.
    void write(uint32_t port, float value);

    struct State;

private:
    explicit PluginWindow(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace OxbaneStudio
