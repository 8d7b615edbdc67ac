#pragma once
// The disk side of a recording: a thread that drains the record rings every 10 ms into one WAV
// writer per armed input, dropping the latency compensation from the front of each, and finishes
// the files when the recording stops. The I/O thread only ever copies into the rings.

#include "RuruvavOzed/Song/WAVWriter.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

typedef struct te_record_bank te_record_bank;

namespace RuruvavOzed {

class DiskWriter {
public:
    // Where the rings are read: the engine's ring functions, or a bare bank of rings.
    struct RingAccess {
        void* source = nullptr;
        uint32_t (*read)(void* source, int32_t ring, float* destination, uint32_t max) = nullptr;
        uint64_t (*overflows)(void* source, int32_t ring) = nullptr;

        static RingAccess of(te_record_bank* bank);
    };

    struct Slot {
        int32_t index = 0;
        std::unique_ptr<WAVWriter> writer;
        int64_t skip = 0;
        // The disk thread's: samples whose write failed, and why the first failure did.
        uint64_t lost = 0;
        std::string error;
    };

    struct Finished {
        std::filesystem::path url;
        int64_t frames = 0;
        uint64_t overflows = 0;
        uint64_t lost = 0;   // samples the file's writes lost
        std::string error;   // the first of its writes' errors, the finish's included; empty when none
    };

    static constexpr size_t scratchSamples = 16384;

    DiskWriter(RingAccess rings, std::vector<Slot> slots);
    ~DiskWriter();
    DiskWriter(const DiskWriter&) = delete;
    DiskWriter& operator=(const DiskWriter&) = delete;

    void start();
    // One pass over every slot, each until its ring is empty.
    void drain();
    // Stops the thread after a last drain, finishes every file and reports them in slot order.
    std::vector<Finished> finish();

private:
    void run();

    RingAccess rings_;
    std::vector<Slot> slots_;
    std::mutex lock_;
    bool running_ = true;
    std::counting_semaphore<> done_{0};
    std::vector<float> scratch_;
    std::thread thread_;
    bool finished_ = false;
};

} // namespace RuruvavOzed
