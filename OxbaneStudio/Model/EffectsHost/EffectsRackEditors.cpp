// Plug-in windows: a loaded pedal's own UI in a window of the studio, one per pedal.

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Model/EffectsHost/PluginWindow.h"

#include <QPointer>

namespace OxbaneStudio {

void EffectsRack::openEditor(const RuruvavOzed::Pedal& pedal) {
    if (const auto shown = editors_.find(pedal.id); shown != editors_.end()) {
        shown->second->raise();
        return;
    }
    const auto unit = units_.find(pedal.id);
    if (unit == units_.end()) return;
    // Opening is synchronous: a second request for the pedal finds this window, never makes another.
    QPointer<EffectsRack> self(this);
    const QUuid id = pedal.id;
    // The UI calls from inside its own event handling: the registry is told afterwards.
    auto window = PluginWindow::open(unit->second, pedal.name, [self, id] {
        QMetaObject::invokeMethod(
            self, [self, id] { if (self) self->remember(id); }, Qt::QueuedConnection);
    });
    if (!window) {
        setMessage(pedal.name + " has no window of its own.");
        return;
    }
    editors_[pedal.id] = std::move(window);
}

QWindow* EffectsRack::editor(const QUuid& pedal) const {
    PluginWindow* shown = editorWindow(pedal);
    return shown ? shown->window() : nullptr;
}

PluginWindow* EffectsRack::editorWindow(const QUuid& pedal) const {
    const auto found = editors_.find(pedal);
    return found == editors_.end() ? nullptr : found->second.get();
}

} // namespace OxbaneStudio
