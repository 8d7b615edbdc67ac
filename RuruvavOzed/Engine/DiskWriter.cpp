/*
 * Moves recorded samples from the rings to the writers on one background thread, which loops in
 * run() until finish() clears running_. lock_ guards just that flag, not the slots, so drain()
 * must not be called from outside while the thread runs. start() is optional: without it finish()
 * drains and closes the files on the calling thread. The ring source is borrowed and has to
 * outlive the last finish().
 */
#include "RuruvavOzed/Engine/DiskWriter.h"

#include "TrackerEngine/record/te_record_bank.h"

#include <algorithm>
#include <chrono>
#include <pthread.h>
#include <span>

namespace RuruvavOzed {

DiskWriter::RingAccess DiskWriter::RingAccess::of(te_record_bank* bank)
{
    RingAccess access;
    access.source = bank;
    access.read = [](void* s, int32_t ring, float* destination, uint32_t max) {
        return te_bank_ring_read(static_cast<te_record_bank*>(s), ring, destination, max);
    };
    access.overflows = [](void* s, int32_t ring) {
        return te_bank_ring_overflows(static_cast<te_record_bank*>(s), ring);
    };
    return access;
}

DiskWriter::DiskWriter(RingAccess rings, std::vector<Slot> slots)
    : rings_(rings), slots_(std::move(slots)), scratch_(scratchSamples, 0.0f)
{
}

DiskWriter::~DiskWriter()
{
    // Destroying a std::thread that is still joinable ends the program, so the stop and join
    // happen here if nobody called finish().
    if (!finished_)
        finish();
}

void DiskWriter::start()
{
    thread_ = std::thread([this] {
        // "oxbane-studio.disk" does not fit the 15 characters Linux keeps of a thread name.
        pthread_setname_np(pthread_self(), "oxb-disk");
        run();
    });
}

void DiskWriter::run()
{
    auto isRunning = [this] {
        std::lock_guard guard(lock_);
        return running_;
    };
    while (isRunning()) {
        drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Whatever the I/O thread wrote before the stop reaches the files.
    drain();
    for (Slot& slot : slots_) {
        try {
            slot.writer->finish();
        } catch (const std::exception& failure) {
            // A file that cannot be completed keeps what was written, the frame count says how much,
            // and the take says why.
            if (slot.error.empty())
                slot.error = failure.what();
        }
    }
    done_.release();
}

void DiskWriter::drain()
{
    for (Slot& slot : slots_) {
        for (;;) {
            uint32_t n = rings_.read(rings_.source, slot.index, scratch_.data(), uint32_t(scratch_.size()));
            if (n == 0)
                break;
            size_t from = 0;
            // The skip may span several reads. With skip 1000 and reads of 600, the first is
            // dropped whole and leaves 400; the second drops 400 and writes its last 200.
            if (slot.skip > 0) {
                int64_t m = std::min<int64_t>(slot.skip, n);
                slot.skip -= m;
                from = size_t(m);
            }
            if (from >= n)
                continue;
            try {
                // The ring has already given these samples up, so a failed append cannot be
                // retried.
                slot.writer->append(std::span<const float>(scratch_.data() + from, n - from));
            } catch (const std::exception& failure) {
                // Those samples are lost and counted; the recording goes on.
                slot.lost += n - from;
                if (slot.error.empty())
                    slot.error = failure.what();
            }
        }
    }
}

std::vector<DiskWriter::Finished> DiskWriter::finish()
{
    if (!finished_) {
        // A second call skips the stop and only rebuilds the report from the slots.
        finished_ = true;
        {
            std::lock_guard guard(lock_);
            running_ = false;
        }
        if (thread_.joinable()) {
            done_.acquire();
            thread_.join();
        } else {
            // run() releases done_ here too, and the acquire after it brings the count back to
            // zero.
            run();
            done_.acquire();
        }
    }
    std::vector<Finished> results;
    for (const Slot& slot : slots_)
        results.push_back({slot.writer->url(), slot.writer->frames(), rings_.overflows(rings_.source, slot.index),
                           slot.lost, slot.error});
    return results;
}

} // namespace RuruvavOzed
