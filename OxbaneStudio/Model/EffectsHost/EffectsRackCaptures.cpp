// Captured hardware pedals made playable: the capture analysed and fitted in the background, the
// profile saved beside it and registered as one of the studio's own units, the pedal moved onto it.

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"

#include "OxbaneStudio/Model/Controller/Workers.h"
#include "Platform/Process/HandedOver.h"
#include "Platform/Units/UnitRegistry.h"
#include "RuruvavOzed/Boards/PedalDesign.h"
#include "RuruvavOzed/Boards/ProfilePedals.h"
#include "RuruvavOzed/Capture/CaptureAnalyzer.h"
#include "RuruvavOzed/Capture/CaptureFolder.h"
#include "RuruvavOzed/Fitting/PedalFitter.h"
#include "RuruvavOzed/Song/QueuedFiles.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace OxbaneStudio {

using namespace RuruvavOzed;

namespace {

const char* const modelled = "Oxbane: modelled from the capture";

} // namespace

void EffectsRack::keepDesign(const PedalDesign& design) {
    const auto same = std::find_if(designs_.begin(), designs_.end(), [&](const PedalDesign& d) { return d.id == design.id; });
    if (same != designs_.end())
        *same = design;
    else
        designs_.push_back(design);
}

std::optional<std::filesystem::path> EffectsRack::captureFolder(const Pedal& pedal) const {
    // The folder a capture record names came from a file: only its bare last name is used, and
    // only inside the pedal library.
    if (!pedal.capture) return std::nullopt;
    const std::string id = pedal.capture->pedalID();
    if (id.empty()) return std::nullopt;
    return library_ / id;
}

void EffectsRack::makePlayable(const Pedal& pedal) {
    const auto root = captureFolder(pedal);
    if (!root || fitting_.count(pedal.id)) return;
    fitting_[pedal.id] = "Reading the capture";
    publish();
    QPointer<EffectsRack> self(this);
    const CaptureFolder folder = CaptureFolder::in(library_, root->filename().string());
    const QUuid id = pedal.id;
    const std::string name = pedal.name;
    const int evaluations = fitEvaluations_;
    const auto fit = [self, folder, id, name, evaluations] {
        if (!self) return;
        workPool().start(Platform::Process::handedOver([self, folder, id, name, evaluations]() {
            auto progress = [self, id](std::string text) {
                if (!text.empty()) text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    Platform::Process::handedOver([self, id, text] {
                        if (self && self->fitting_.count(id)) {
                            self->fitting_[id] = text;
                            self->publish();
                        }
                    }),
                    Qt::QueuedConnection);
            };
            std::optional<PedalProfile> profile;
            std::optional<uint32_t> stored;
            std::string error;
            try {
                CaptureAnalyzer::write(folder);
                PedalFitter::Result result = PedalFitter::fit(folder, std::nullopt, evaluations, progress);
                result.profile.save(folder.root);
                profile = std::move(result.profile);
                stored = ProfilePedals::storedSubtype(folder.root);
                try {
                    WAVFile::write(folder.root / "analysis" / "model.wav", {result.rendered}, profile->rate);
                } catch (const std::exception&) {
                    // The rendering is only there to listen to; the fit stands without it.
                }
            } catch (const std::exception& e) {
                profile.reset();
                error = e.what();
            }
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                Platform::Process::handedOver([self, id, name, profile, stored, error] {
                    if (self) self->fitted(id, name, profile, stored, error);
                }),
                Qt::QueuedConnection);
        }));
    };
    // The analyser and the fitter read the capture's state back: a save of it still on its way lands first.
    QueuedFiles::shared().afterWrites(folder.stateURL(), fit);
}

void EffectsRack::fitted(const QUuid& pedal, const std::string& name, const std::optional<PedalProfile>& profile,
                         std::optional<uint32_t> stored, const std::string& error) {
    fitting_.erase(pedal);
    if (!profile) {
        setMessage(name + " could not be fitted: " + error);
        return;
    }
    attachProfile(pedal, *profile, stored);
    if (profile->fit) {
        char text[64];
        std::snprintf(text, sizeof text, "%.0f", profile->fit->error * 100);
        setMessage(profile->name + " plays. On the bars it was not fitted to, the model is " + text +
                   "% away from the hardware.");
    }
}

std::function<void(const std::string&)> EffectsRack::unitFileFailed(const std::string& name) {
    return [self = QPointer<EffectsRack>(this), name](const std::string& why) {
        if (self) self->setMessage(name + " plays, but its unit file could not be written: " + why);
    };
}

void EffectsRack::attachProfile(const QUuid& pedal, const PedalProfile& profile, std::optional<uint32_t> stored) {
    const PedalDesign design(profile.id, profile.name, {profile}, "");
    const auto found = registry_.pedal(pedal);
    const auto root = found ? captureFolder(*found) : std::nullopt;
    const EffectComponent component = root ? ProfilePedals::registerDesign(design, *root, stored, unitFileFailed(profile.name))
                                           : ProfilePedals::registerDesign(design);
    keepDesign(design);
    if (unitRegistry_ != &Platform::Units::UnitRegistry::shared()) ProfilePedals::registerUnitsInto(*unitRegistry_);
    unload(pedal);
    auto copy = registry_;
    copy.setComponent(pedal, component, modelled);
    setRegistry(copy);
    copy.setValues(pedal, {});
    setRegistry(std::move(copy));
    loadBoard();
}

void EffectsRack::renameCard(const QUuid& pedal, const std::string& name) {
    auto copy = registry_;
    const std::string unique = copy.uniqueName(name, pedal);
    copy.update(pedal, [&](Pedal& p) { p.name = unique; });
    // The design takes the name first, so what follows the registry sees both renamed.
    const auto found = copy.pedal(pedal);
    const auto root = found ? captureFolder(*found) : std::nullopt;
    const auto held = found ? std::find_if(designs_.begin(), designs_.end(),
                                           [&](const PedalDesign& d) {
                                               return !d.voices.empty() && ProfilePedals::component(d.id) == found->component;
                                           })
                            : designs_.end();
    if (root && held != designs_.end()) {
        // The pedal plays its design already: the profile it holds is renamed, and the design keeps
        // the subtype it was given; neither its profile nor its unit file is read again.
        PedalProfile profile = held->voices.front();
        profile.name = name;
        nameDesign(profile, unique, std::nullopt);
    } else if (root) {
        // A profile the rack does not hold yet, and the subtype its unit file keeps, are read off the
        // window's thread; the design follows the name the pedal has once they are back.
        workPool().start([self = QPointer<EffectsRack>(this), pedal, folder = *root] {
            auto profile = PedalProfile::load(folder);
            if (!profile) return;
            const auto stored = ProfilePedals::storedSubtype(folder);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, pedal, folder, stored, profile = std::move(*profile)] {
                    if (!self) return;
                    if (const auto now = self->registry_.pedal(pedal); now && self->captureFolder(*now) == folder)
                        self->nameDesign(profile, now->name, StoredUnit{folder, stored});
                },
                Qt::QueuedConnection);
        });
    }
    setRegistry(std::move(copy));
}

void EffectsRack::nameDesign(const PedalProfile& profile, const std::string& name, const std::optional<StoredUnit>& unit) {
    const PedalDesign design(profile.id, name, {profile}, "");
    if (unit)
        ProfilePedals::registerDesign(design, unit->folder, unit->subtype, unitFileFailed(name));
    else
        ProfilePedals::registerDesign(design);
    keepDesign(design);
    if (unitRegistry_ != &Platform::Units::UnitRegistry::shared()) ProfilePedals::registerUnitsInto(*unitRegistry_);
}

std::optional<std::filesystem::path> EffectsRack::report(const Pedal& pedal) const {
    const auto root = captureFolder(pedal);
    if (!root) return std::nullopt;
    const auto file = *root / "analysis" / "report.html";
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    return file;
}

} // namespace OxbaneStudio
