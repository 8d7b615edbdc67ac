#pragma once
// The worker a plug-in schedules slow work on (loading a file, building a table): requests go
// from `run` through a lock-free ring to a thread of normal priority, answers come back through
// another and are handed to the plug-in after one of its runs. The audio thread never waits: a
// full ring refuses the request, and a wake is a semaphore post.

#include <lv2/core/lv2.h>
#include <lv2/worker/worker.h>

#include <semaphore.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace Platform::Units::LV2 {

// One producer, one consumer; each message a 32-bit size and its bytes.
class MessageRing {
public:
    explicit MessageRing(uint32_t capacity);   // a power of two
    bool write(const void* data, uint32_t size) noexcept;
    // Reads the next message into `into` (at least capacity bytes); its size, or -1 when empty.
    int64_t read(uint8_t* into) noexcept;
    uint32_t capacity() const { return capacity_; }

private:
    void copyIn(uint64_t at, const void* data, uint32_t size) noexcept;
    void copyOut(uint64_t at, void* into, uint32_t size) const noexcept;

    uint32_t capacity_;
    std::unique_ptr<uint8_t[]> bytes_;
    std::atomic<uint64_t> written_{0}, read_{0};
};

class Worker {
public:
    Worker();
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // The feature handed to instantiate; requests wait in the ring until `start`.
    LV2_Worker_Schedule* schedule() { return &schedule_; }
    // Starts the thread once the plug-in exists and has shown its worker interface.
    void start(LV2_Handle plugin, const LV2_Worker_Interface* interface);
    // After each run, on the audio thread: the answers that came back, then end_run.
    void afterRun() noexcept;

private:
    static LV2_Worker_Status scheduleWork(LV2_Worker_Schedule_Handle handle, uint32_t size, const void* data);
    static LV2_Worker_Status respond(LV2_Worker_Respond_Handle handle, uint32_t size, const void* data);
    void loop();

    LV2_Worker_Schedule schedule_{this, &Worker::scheduleWork};
    MessageRing requests_, responses_;
    std::vector<uint8_t> request_, response_;   // one message each, read out of the rings
    sem_t wake_;
    std::atomic<bool> stopping_{false};
    LV2_Handle plugin_ = nullptr;
    const LV2_Worker_Interface* interface_ = nullptr;
    std::thread thread_;
};

} // namespace Platform::Units::LV2
