/*
 * Makes an LV2 plug-in runnable and keeps what it points at alive. The constructor builds the
 * options, path callbacks and worker first, because the plug-in receives them as features while it
 * is instantiated; then it connects the ports. The owner connects audio ports, activates, and
 * calls run for each block, which resets the atom buffers, runs the plug-in and lets the worker
 * follow up. Destruction goes the other way: deactivate, end the worker, free. Instantiating and
 * freeing hold world().lock; run itself does not.
 */
#include "Platform/Units/LV2Instance.h"

#include "Platform/Audio/CycleCode.h"
#include "Platform/Units/LV2Worker.h"
#include "Platform/Units/UnitStatus.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/parameters/parameters.h>
#include <lv2/worker/worker.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace Platform::Units::LV2 {

namespace {

struct FilesFolder {
    std::mutex lock;
    std::filesystem::path folder;
};

using CodeKeeper = void (*)(const std::vector<const void*>& code, const void* handle, const std::string& name);
std::atomic<CodeKeeper> codeKeeper{nullptr};

FilesFolder& files() {
    // Never freed, so the folder and its lock stay usable even while static objects are being
    // destroyed at exit.
    static FilesFolder* shared = new FilesFolder();
    return *shared;
}

// An empty variable counts as unset. With only HOME=/home/u, the base is /home/u/.local/share;
// with neither, it is the temporary folder.
std::filesystem::path userFilesFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const std::filesystem::path base = data && *data ? std::filesystem::path(data)
                                       : home && *home ? std::filesystem::path(home) / ".local" / "share"
                                                       : std::filesystem::temp_directory_path();
    return base / "Oxbane Studio" / "Plug-in files";
}

// strdup allocates with malloc, which the free_path callback below matches with std::free; the
// plug-in holds the string in between.
char* copied(const std::string& text) { return strdup(text.c_str()); }

} // namespace

void setFilesFolder(const std::filesystem::path& folder) {
    std::lock_guard hold(files().lock);
    files().folder = folder;
}

std::filesystem::path filesFolder() {
    std::lock_guard hold(files().lock);
    return files().folder.empty() ? userFilesFolder() : files().folder;
}

void setCodeKeeper(CodeKeeper keeper) { codeKeeper.store(keeper); }

// outputs_ has a slot for each port, so a port index addresses it directly. silence_ must stay
// declared before sink_, which takes its size. The nominal block is at most 512: a maximum of 4096
// gives 512, one of 128 gives 128.
Instance::Instance(const LilvPlugin* plugin, const Ports& ports, double rate, uint32_t maximumFrames, float* controls)
    : outputs_(ports.all.size(), 0.0f), silence_(std::max<uint32_t>(maximumFrames, 2048), 0.0f),
      sink_(silence_.size(), 0.0f), sequenceType_(map(LV2_ATOM__Sequence)), chunkType_(map(LV2_ATOM__Chunk)),
      maximumBlock_(int32_t(maximumFrames)), nominalBlock_(int32_t(std::min<uint32_t>(maximumFrames, 512))),
      rate_(float(rate)), plugin_(plugin) {
    const LV2_URID intType = map(LV2_ATOM__Int);
    // The options hold addresses of members, so these must not move while the plug-in lives; the
    // class cannot be copied.
    options_[0] = {LV2_OPTIONS_INSTANCE, 0, map(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t), intType, &maximumBlock_};
    options_[1] = {LV2_OPTIONS_INSTANCE, 0, map(LV2_BUF_SIZE__minBlockLength), sizeof(int32_t), intType, &minimumBlock_};
    options_[2] = {LV2_OPTIONS_INSTANCE, 0, map(LV2_BUF_SIZE__nominalBlockLength), sizeof(int32_t), intType,
                   &nominalBlock_};
    options_[3] = {LV2_OPTIONS_INSTANCE, 0, map(LV2_PARAMETERS__sampleRate), sizeof(float), map(LV2_ATOM__Float),
                   &rate_};
    // A zero entry ends the list, which carries no count.
    options_[4] = {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};

    // Paths a plug-in stores are kept relative to the files folder, so a song moved elsewhere
    // still finds them.
    paths_ = std::make_unique<Paths>();
    // Taken once: a later setFilesFolder affects instances made after it, not this one.
    paths_->folder = filesFolder();
    paths_->map.handle = paths_.get();
    paths_->map.abstract_path = [](LV2_State_Map_Path_Handle handle, const char* absolute) -> char* {
        const auto& folder = static_cast<Paths*>(handle)->folder;
        const std::filesystem::path path(absolute ? absolute : "");
        const auto relative = path.lexically_relative(folder);
        // With folder /f, /f/a/b.wav becomes a/b.wav; /g/x.wav would be ../g/x.wav, so it stays
        // absolute.
        const bool inside = !relative.empty() && *relative.begin() != "..";
        return copied(inside ? relative.string() : path.string());
    };
    paths_->map.absolute_path = [](LV2_State_Map_Path_Handle handle, const char* abstract) -> char* {
        const std::filesystem::path path(abstract ? abstract : "");
        return copied(path.is_absolute() ? path.string() : (static_cast<Paths*>(handle)->folder / path).string());
    };
    paths_->make.handle = paths_.get();
    paths_->make.path = [](LV2_State_Make_Path_Handle handle, const char* wanted) -> char* {
        // relative_path drops a leading slash, because joining an absolute path would replace the
        // folder: with /f, /a.wav becomes /f/a.wav.
        const std::filesystem::path path = static_cast<Paths*>(handle)->folder / std::filesystem::path(wanted ? wanted : "").relative_path();
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        return copied(path.string());
    };
    paths_->free.handle = nullptr;
    paths_->free.free_path = [](LV2_State_Free_Path_Handle, char* path) { std::free(path); };

    worker_ = std::make_unique<Worker>();
    features_ = {{LV2_URID__map, mapFeature()},
                 {LV2_URID__unmap, unmapFeature()},
                 {LV2_OPTIONS__options, options_},
                 {LV2_BUF_SIZE__boundedBlockLength, nullptr},
                 {LV2_STATE__mapPath, &paths_->map},
                 {LV2_STATE__makePath, &paths_->make},
                 {LV2_STATE__freePath, &paths_->free},
                 {LV2_WORKER__schedule, worker_->schedule()}};
    // Pointers are taken only after features_ is complete, since growing the vector would move its
    // elements.
    for (const LV2_Feature& feature : features_) featureList_.push_back(&feature);
    featureList_.push_back(nullptr);

    bool hasWorker = false;
    {
        std::lock_guard hold(world().lock);
        instance_ = lilv_plugin_instantiate(plugin, rate, featureList_.data());
        hasWorker = instance_ && lilv_plugin_has_extension_data(plugin, world().workerInterface);
    }
    // With a throw here the destructor does not run, and there is no instance to free.
    if (!instance_) throw UnitError(Status::failedInitialization, "The plug-in could not be instantiated.");
    for (const Port& port : ports.all) {
        switch (port.kind) {
        case PortKind::audio: break;   // the owner's
        case PortKind::control:
            lilv_instance_connect_port(instance_, port.index, port.input ? &controls[port.index] : &outputs_[port.index]);
            break;
        case PortKind::atom: {
            // Rounds up to whole 8-byte words: 10 bytes take (10 + 7) / 8 = 2. When atoms_ grows,
            // the inner vectors move but their storage stays put, so connected pointers remain
            // valid.
            auto& buffer = atoms_.emplace_back((port.atomBytes + 7) / 8, 0);
            lilv_instance_connect_port(instance_, port.index, buffer.data());
            if (port.input) {
                atomInputs_.emplace_back(port.index, buffer.data());
            } else {
                atomOutputs_.emplace_back(port.index, buffer.data());
                atomCapacity_.push_back(port.atomBytes);
            }
            break;
        }
        case PortKind::cv:
        case PortKind::other:
            lilv_instance_connect_port(instance_, port.index, port.input ? silence_.data() : sink_.data());
            break;
        }
    }
    // The schedule was offered before instantiation, but the worker needs the finished handle to
    // start.
    if (hasWorker)
        worker_->start(lilv_instance_get_handle(instance_), static_cast<const LV2_Worker_Interface*>(
                                                                lilv_instance_get_extension_data(instance_, LV2_WORKER__interface)));
}

Instance::~Instance() {
    deactivate();
    worker_.reset();   // its thread may be inside the plug-in's work(): it ends before the plug-in goes
    // Freeing may unload the plug-in's library, which lilv keeps in the world.
    std::lock_guard hold(world().lock);
    lilv_instance_free(instance_);
}

void Instance::activate() {
    if (active_) return;
    lilv_instance_activate(instance_);
    active_ = true;
    // Marked before the call and even without a keeper, so later activations never hand the code
    // over.
    if (!kept_) {
        kept_ = true;
        keepCode();
    }
}

// Once activated (a plug-in may make what its run() uses, an FFT's plans, as it activates), before
// any cycle runs it: the keeper reads its handle while this thread still owns it.
void Instance::keepCode() {
    const CodeKeeper keep = codeKeeper.load();
    if (!keep) return;
    std::string name;
    const LilvPlugin* plugin = nullptr;
    {
        std::lock_guard hold(world().lock);
        plugin = plugin_;
        LilvNode* named = lilv_plugin_get_name(plugin);
        // A plug-in without a name is known by its URI.
        name = named ? lilv_node_as_string(named) : lilv_node_as_uri(lilv_plugin_get_uri(plugin));
        lilv_node_free(named);
    }
    // What the cycle calls of it: run() each cycle, connect_port() as a chain's buffers change. Not
    // activate() and deactivate(), which run on the thread that makes or ends a board, never in a
    // cycle: what they call in other libraries (FFTW's planning, its plans' destruction and waking)
    // is no cycle's, and was most of what was kept of FFTW.
    const LV2_Descriptor* descriptor = lilv_instance_get_descriptor(instance_);
    std::vector<const void*> code{reinterpret_cast<const void*>(descriptor->run)};
    if (descriptor->connect_port)
        code.push_back(reinterpret_cast<const void*>(descriptor->connect_port));
    // Called with the world's lock released, so a slow keeper does not hold up other users of the
    // world.
    keep(code, lilv_instance_get_handle(instance_), name);
}

void Instance::deactivate() {
    if (!active_) return;
    lilv_instance_deactivate(instance_);
    active_ = false;
}

OXB_CYCLE_CODE void Instance::run(uint32_t frames) noexcept {
    for (auto& [port, buffer] : atomInputs_) {
        auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(buffer);
        // The size counts what follows the atom header; the body alone means a sequence with no
        // events.
        sequence->atom.size = sizeof(LV2_Atom_Sequence_Body);
        sequence->atom.type = sequenceType_;
        sequence->body.unit = 0;
        sequence->body.pad = 0;
    }
    for (size_t i = 0; i < atomOutputs_.size(); ++i) {
        auto* atom = reinterpret_cast<LV2_Atom*>(atomOutputs_[i].second);
        // Before the run the size tells the plug-in how much room it has: 4096 bytes less the
        // 8-byte header leave 4088.
        atom->size = atomCapacity_[i] - uint32_t(sizeof(LV2_Atom));
        atom->type = chunkType_;
    }
    lilv_instance_run(instance_, frames);
    worker_->afterRun();
}

} // namespace Platform::Units::LV2
