/*
 * Moves messages between the audio thread and a worker thread through two rings, one each way,
 * without locks. scheduleWork queues a request and posts the semaphore, loop hands it to the
 * plug-in's work function, respond queues the answer and afterRun delivers it. start must wait
 * until the plug-in instance exists, since both loop and afterRun call into it.
 */
#include "Platform/Units/LV2Worker.h"

#include "Platform/Audio/CycleCode.h"

#include <algorithm>
#include <cstring>

namespace Platform::Units::LV2 {

namespace {
constexpr uint32_t ringBytes = 1u << 15;
}

MessageRing::MessageRing(uint32_t capacity) : capacity_(capacity), bytes_(new uint8_t[capacity]) {}

OXB_CYCLE_CODE void MessageRing::copyIn(uint64_t at, const void* data, uint32_t size) noexcept {
    // Positions only grow and the mask turns them into an offset, which is why the capacity must
    // be a power of two. A piece that crosses the end is split: at offset 32766 of 32768, four
    // bytes go to 32766, 32767, 0 and 1.
    const uint32_t start = uint32_t(at & (capacity_ - 1));
    const uint32_t first = std::min(size, capacity_ - start);
    std::memcpy(bytes_.get() + start, data, first);
    std::memcpy(bytes_.get(), static_cast<const uint8_t*>(data) + first, size - first);
}

OXB_CYCLE_CODE void MessageRing::copyOut(uint64_t at, void* into, uint32_t size) const noexcept {
    const uint32_t start = uint32_t(at & (capacity_ - 1));
    const uint32_t first = std::min(size, capacity_ - start);
    std::memcpy(into, bytes_.get() + start, first);
    std::memcpy(static_cast<uint8_t*>(into) + first, bytes_.get(), size - first);
}

OXB_CYCLE_CODE bool MessageRing::write(const void* data, uint32_t size) noexcept {
    const uint64_t written = written_.load(std::memory_order_relaxed);
    const uint64_t used = written - read_.load(std::memory_order_acquire);
    if (size > capacity_ - sizeof(uint32_t) || used + sizeof(uint32_t) + size > capacity_) return false;
    copyIn(written, &size, sizeof(uint32_t));
    copyIn(written + sizeof(uint32_t), data, size);
    // Published with release after the bytes are in, so the reader does not meet half a message.
    written_.store(written + sizeof(uint32_t) + size, std::memory_order_release);
    return true;
}

OXB_CYCLE_CODE int64_t MessageRing::read(uint8_t* into) noexcept {
    const uint64_t read = read_.load(std::memory_order_relaxed);
    if (written_.load(std::memory_order_acquire) == read) return -1;
    uint32_t size = 0;
    copyOut(read, &size, sizeof(uint32_t));
    copyOut(read + sizeof(uint32_t), into, size);
    // The space is given back only after the copy; any earlier and the writer could overwrite
    // bytes still being read.
    read_.store(read + sizeof(uint32_t) + size, std::memory_order_release);
    return size;
}

Worker::Worker() : requests_(ringBytes), responses_(ringBytes), request_(ringBytes), response_(ringBytes) {
    sem_init(&wake_, 0, 0);
}

Worker::~Worker() {
    if (thread_.joinable()) {
        // The flag goes up before the post, so the woken thread sees it and leaves; requests still
        // queued are dropped.
        stopping_.store(true);
        sem_post(&wake_);
        thread_.join();
    }
    sem_destroy(&wake_);
}

void Worker::start(LV2_Handle plugin, const LV2_Worker_Interface* interface) {
    plugin_ = plugin;
    interface_ = interface;
    if (interface_ && interface_->work) thread_ = std::thread([this] { loop(); });
}

OXB_CYCLE_CODE LV2_Worker_Status Worker::scheduleWork(LV2_Worker_Schedule_Handle handle, uint32_t size, const void* data) {
    auto* self = static_cast<Worker*>(handle);
    if (!self->requests_.write(data, size)) return LV2_WORKER_ERR_NO_SPACE;
    sem_post(&self->wake_);
    return LV2_WORKER_SUCCESS;
}

LV2_Worker_Status Worker::respond(LV2_Worker_Respond_Handle handle, uint32_t size, const void* data) {
    auto* self = static_cast<Worker*>(handle);
    return self->responses_.write(data, size) ? LV2_WORKER_SUCCESS : LV2_WORKER_ERR_NO_SPACE;
}

void Worker::loop() {
    for (;;) {
        // An interrupted wait returns non-zero and is simply tried again.
        while (sem_wait(&wake_) != 0) {
        }
        if (stopping_.load()) return;
        // One wake drains the ring, so a later post may find it empty and the thread goes back to
        // waiting.
        for (int64_t size; !stopping_.load() && (size = requests_.read(request_.data())) >= 0;)
            interface_->work(plugin_, &Worker::respond, this, uint32_t(size), request_.data());
    }
}

OXB_CYCLE_CODE void Worker::afterRun() noexcept {
    if (!interface_) return;
    if (interface_->work_response)
        for (int64_t size; (size = responses_.read(response_.data())) >= 0;)
            interface_->work_response(plugin_, uint32_t(size), response_.data());
    if (interface_->end_run) interface_->end_run(plugin_);
}

} // namespace Platform::Units::LV2
