/*
 * Shows an LV2 plug-in's X11 UI inside a window of the studio and carries control values both ways
 * between that UI and the loaded unit. Opening looks the plug-in up by its component description,
 * takes the first UI that suil can host, creates the native window and then instantiates the UI as
 * its child. One State owns the unit's share, the window, the host and the instance, and its
 * address is what the C callbacks get back as their handle. From then on a timer brings changed
 * unit values to the UI and runs its idle call, while the UI's own writes arrive through a
 * callback.
 */
#include "OxbaneStudio/Model/EffectsHost/PluginWindow.h"

#include "Platform/Units/EffectUnit.h"
#include "Platform/Units/LV2Plugins.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <lilv/lilv.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>
#include <suil/suil.h>

#include <cstring>
#include <dlfcn.h>
#include <set>
#include <map>
#include <mutex>
#include <vector>

namespace OxbaneStudio {

namespace {

// The plug-ins' descriptions, read once per run on the main thread.
LilvWorld* world() {
    // Never freed, so plug-in pointers taken from it hold for the whole run. A plug-in installed
    // after the first call is not seen until the next start.
    static LilvWorld* w = [] {
        LilvWorld* made = lilv_world_new();
        lilv_world_load_all(made);
        return made;
    }();
    return w;
}

// A description cannot be turned back into a URI, so each plug-in's URI is turned into a
// description and compared. A unit that is no LV2 plug-in matches nothing and gives null.
const LilvPlugin* pluginOf(const Platform::Units::ComponentDescription& description) {
    const LilvPlugins* all = lilv_world_get_all_plugins(world());
    LILV_FOREACH (plugins, i, all) {
        const LilvPlugin* plugin = lilv_plugins_get(all, i);
        if (Platform::Units::LV2Plugins::description(lilv_node_as_uri(lilv_plugin_get_uri(plugin))) == description)
            return plugin;
    }
    return nullptr;
}

std::string pathOf(const LilvNode* uri) {
    if (!uri) return {};
    char* path = lilv_file_uri_parse(lilv_node_as_uri(uri), nullptr);
    std::string out = path ? path : "";
    lilv_free(path);
    return out;
}

// A UI's library stays loaded for the rest of the run once a window used it. Unloading it when its
// window closes takes the libraries it pulled in (pango, cairo) with it, while the GLib type system
// the studio shares keeps pointers into them: the next window of that plug-in then crashes.
void keepLoaded(const std::string& binary) {
    static std::set<std::string>* kept = new std::set<std::string>;
    if (binary.empty() || kept->count(binary)) return;
    // The handle is left open on purpose. A library is noted only once it has loaded, so a failed
    // attempt is repeated for the next window.
    if (::dlopen(binary.c_str(), RTLD_NOW | RTLD_NODELETE)) kept->insert(binary);
}

// The URIs a UI maps, the same for every window of the run.
struct URIDs {
    // An id is the URI's place in `uris` plus one: the first URI mapped gets 1 and sits at index
    // 0. This leaves 0 free, which LV2 reserves for no URI. Entries are only added, so an id keeps
    // its meaning.
    std::mutex mutex;
    std::map<std::string, LV2_URID> ids;
    std::vector<std::string> uris;
};

URIDs& urids() {
    static URIDs* u = new URIDs;
    return *u;
}

LV2_URID mapURI(LV2_URID_Map_Handle, const char* uri) {
    auto& u = urids();
    std::lock_guard lock(u.mutex);
    // The new id is only a proposal: if the URI is already mapped, emplace keeps the old entry and
    // its id is returned.
    const auto [it, added] = u.ids.emplace(uri, LV2_URID(u.uris.size() + 1));
    if (added) u.uris.emplace_back(uri);
    return it->second;
}

const char* unmapURI(LV2_URID_Unmap_Handle, LV2_URID urid) {
    auto& u = urids();
    std::lock_guard lock(u.mutex);
    return urid >= 1 && urid <= u.uris.size() ? u.uris[urid - 1].c_str() : nullptr;
}

// Closing by hand hides the window; the window and its UI stay for the next request.
class HidingWindow : public QWindow {
public:
    using QWindow::QWindow;

protected:
    // The close event stops here: passed on to QWindow it could destroy the native window that the
    // plug-in's UI has as its parent.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Close) {
            event->ignore();
            hide();
            return true;
        }
        return QWindow::event(event);
    }
};

} // namespace

// The features hold pointers to neighbouring members, and suil and the timer hold the State's own
// address, so a State must not be copied or moved; only the unique_ptr to it changes hands.
struct PluginWindow::State {
    std::shared_ptr<Platform::Units::EffectUnit> unit;
    std::function<void()> edited;
    std::unique_ptr<HidingWindow> window;
    SuilHost* host = nullptr;
    SuilInstance* instance = nullptr;
    const LV2UI_Idle_Interface* idle = nullptr;
    QTimer timer;
    std::map<uint64_t, float> shown;   // the values the UI was last told

    LV2_URID_Map map{nullptr, mapURI};
    LV2_URID_Unmap unmap{nullptr, unmapURI};
    LV2UI_Resize resize{nullptr, nullptr};
    LV2_Feature mapFeature{LV2_URID__map, &map};
    LV2_Feature unmapFeature{LV2_URID__unmap, &unmap};
    LV2_Feature parentFeature{LV2_UI__parent, nullptr};
    LV2_Feature resizeFeature{LV2_UI__resize, &resize};
    LV2_Feature idleFeature{LV2_UI__idleInterface, nullptr};

    // The instance goes before the host it was made with. The window is a member and so is
    // destroyed after this body, which means the UI still has its parent while it is torn down.
    ~State() {
        timer.stop();
        if (instance) suil_instance_free(instance);
        if (host) suil_host_free(host);
    }

    // Values changed elsewhere (knobs, presets) reach the UI.
    void tell() {
        for (const auto& parameter : unit->parameters()) {
            const float value = unit->value(parameter.address);
            // The map starts empty, so the first call tells the UI every value; later calls send
            // only those that differ from the last one told.
            const auto found = shown.find(parameter.address);
            if (found != shown.end() && found->second == value) continue;
            shown[parameter.address] = value;
            suil_instance_port_event(instance, uint32_t(parameter.address), sizeof(float), 0, &value);
        }
    }

    // A value the UI set: a writable port takes it; the UI is then told the value the unit kept.
    void set(uint32_t port, float value) {
        const auto* parameter = unit->parameter(port);
        if (!parameter || !parameter->isWritable()) return;
        unit->setValue(port, value);
        shown[port] = unit->value(port);
        if (edited) edited();
    }

    static void write(SuilController controller, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer) {
        // Only plain control values: events and atoms are no parameters of ours.
        if (protocol != 0 || size != sizeof(float)) return;
        float value;
        // Copied bytewise because the UI's buffer carries no promise of a float's alignment.
        std::memcpy(&value, buffer, sizeof value);
        static_cast<State*>(controller)->set(port, value);
    }

    // Lets a UI ask for a port by its symbol; the parameter's address serves as the port index
    // throughout.
    static uint32_t index(SuilController controller, const char* symbol) {
        auto* self = static_cast<State*>(controller);
        for (const auto& parameter : self->unit->parameters())
            if (parameter.identifier == symbol) return uint32_t(parameter.address);
        return LV2UI_INVALID_PORT_INDEX;
    }

    static int resized(LV2UI_Feature_Handle handle, int width, int height) {
        auto* self = static_cast<State*>(handle);
        if (width > 0 && height > 0) self->window->resize(width, height);
        return 0;
    }
};

std::unique_ptr<PluginWindow> PluginWindow::open(std::shared_ptr<Platform::Units::EffectUnit> unit,
                                                 const std::string& title, std::function<void()> edited) {
    // An X11 UI needs an X11 parent, which Qt has only under its xcb platform; under Wayland no
    // window is made.
    if (!unit || QGuiApplication::platformName() != QStringLiteral("xcb")) return nullptr;
    const LilvPlugin* plugin = pluginOf(unit->component());
    if (!plugin) return nullptr;

    LilvNode* x11 = lilv_new_uri(world(), LV2_UI__X11UI);
    LilvUIs* uis = lilv_plugin_get_uis(plugin);
    const LilvUI* chosen = nullptr;
    const LilvNode* type = nullptr;
    LILV_FOREACH (uis, i, uis) {
        const LilvUI* ui = lilv_uis_get(uis, i);
        // Besides the answer this fills `type` with the UI's own class, which suil needs below to
        // choose how to embed it.
        if (lilv_ui_is_supported(ui, suil_ui_supported, x11, &type)) {
            chosen = ui;
            break;
        }
    }
    std::unique_ptr<PluginWindow> made;
    if (chosen) {
        auto state = std::make_unique<State>();
        state->unit = std::move(unit);
        state->edited = std::move(edited);
        state->window = std::make_unique<HidingWindow>();
        state->window->setTitle(QString::fromStdString(title));
        state->window->resize(400, 300);
        // Creates the native window without showing it, so that winId can be handed over as the
        // parent before the UI exists.
        state->window->create();
        state->parentFeature.data = reinterpret_cast<void*>(state->window->winId());
        state->resize = {state.get(), &State::resized};
        const LV2_Feature* features[] = {&state->mapFeature, &state->unmapFeature, &state->parentFeature,
                                         &state->resizeFeature, &state->idleFeature, nullptr};
        const std::string binary = pathOf(lilv_ui_get_binary_uri(chosen));
        // Has to come before the instance: the library is then pinned before suil loads it, and
        // freeing the instance later cannot unload it.
        keepLoaded(binary);
        state->host = suil_host_new(&State::write, &State::index, nullptr, nullptr);
        state->instance = suil_instance_new(state->host, state.get(), LV2_UI__X11UI,
                                            lilv_node_as_uri(lilv_plugin_get_uri(plugin)),
                                            lilv_node_as_uri(lilv_ui_get_uri(chosen)), lilv_node_as_uri(type),
                                            pathOf(lilv_ui_get_bundle_uri(chosen)).c_str(), binary.c_str(), features);
        // If suil cannot make the UI, `made` stays empty and the State frees the host and the
        // window as it goes out of scope.
        if (state->instance) {
            state->idle = static_cast<const LV2UI_Idle_Interface*>(
                suil_instance_extension_data(state->instance, LV2_UI__idleInterface));
            state->tell();
            State* raw = state.get();
            // The bare pointer holds because the timer is part of the State and stops with it. Not
            // every UI offers the idle interface, hence the test. At 33 ms this runs about 30
            // times a second.
            QObject::connect(&state->timer, &QTimer::timeout, [raw] {
                raw->tell();
                if (raw->idle) raw->idle->idle(suil_instance_get_handle(raw->instance));
            });
            state->timer.start(33);
            made.reset(new PluginWindow(std::move(state)));
            made->raise();
        }
    }
    // `chosen` and its URIs belong to this list, so it is freed only after the last use of them.
    lilv_uis_free(uis);
    lilv_node_free(x11);
    return made;
}

PluginWindow::PluginWindow(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Defined here, where State is complete; the unique_ptr could not delete it from the header, which
// only declares it.
PluginWindow::~PluginWindow() = default;

QWindow* PluginWindow::window() const { return state_->window.get(); }

void PluginWindow::write(uint32_t port, float value) { state_->set(port, value); }

void PluginWindow::raise() {
    state_->window->show();
    state_->window->raise();
    state_->window->requestActivate();
}

} // namespace OxbaneStudio
