#pragma once
// The Create-pedal window walked from end to end: an effects host and a capture library of the
// walk's own, the session on a stepped clock, and a virtual interface with a pedal in its loop and
// the guitar ready on its input.

#include "../Model/CreatePedal/SessionTestSupport.h"
#include "CreatePedalWindow.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "SyntheticGuitar.h"

namespace StudioTest {

struct CreatePedalWalkWindow : CreatePedalWindow {
    std::unique_ptr<OxbaneStudio::EffectsRack> host;
    std::unique_ptr<OxbaneStudioTests::VirtualInterface> rig;
    // Set once the take to record plays: the guitar starts on the rig's input from the next cycle.
    std::shared_ptr<std::atomic<bool>> armed;

    // The window beside an effects host of its own, both in the scratch folder `name`.
    void openBesideHost(const char* name)
    {
        const auto dir = scratch(name);
        host = std::make_unique<OxbaneStudio::EffectsRack>(
            OxbaneStudio::EffectsRack::Options{dir / "effects.json", dir / "Pedals", nullptr, false, {}}, nullptr);
        view = std::make_unique<OxbaneStudio::CreatePedalView>(model, *host);
        session().library = dir / "Pedals";
        OxbaneStudioTests::SteppedClock clock;
        clock.step = 0.005;
        session().clock = clock.clock();
    }

    // Plugs in the interface `config` describes, its return fed from the loop, and shows the window.
    void plugInRig(Platform::Audio::VirtualDeviceConfig config)
    {
        rig = std::make_unique<OxbaneStudioTests::VirtualInterface>(session(), std::move(config));
        armed = OxbaneStudioTests::playGuitarInto(
            rig->device(), OxbaneTestSupport::syntheticGuitar(RuruvavOzed::CapturePassage::shortPassage(), 48000));
        rig->device().setReturn(Platform::Audio::VirtualDevice::Return::loopProcessed);
        showView();
    }
};

} // namespace StudioTest
