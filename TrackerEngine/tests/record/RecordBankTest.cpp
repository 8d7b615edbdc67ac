#include "TrackerEngine/record/te_record_bank.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct BankDeleter {
    void operator()(te_record_bank* b) const { te_record_bank_destroy(b); }
};
using Bank = std::unique_ptr<te_record_bank, BankDeleter>;

// An input of two buffers (2 + 1 channels), channel c at frame k holding c * 1000 + k.
struct Input {
    std::vector<float> stereo, mono;
    oxb_audio_buffer_list list{};
    explicit Input(uint32_t frames, float base = 0) : stereo(frames * 2), mono(frames)
    {
        for (uint32_t k = 0; k < frames; ++k) {
            stereo[k * 2] = base + k;
            stereo[k * 2 + 1] = base + 1000 + k;
            mono[k] = base + 2000 + k;
        }
        list.count = 2;
        list.buffers[0] = {2, uint32_t(stereo.size() * 4), stereo.data()};
        list.buffers[1] = {1, uint32_t(mono.size() * 4), mono.data()};
    }
};

std::vector<float> drain(te_record_bank* bank, int32_t ring)
{
    std::vector<float> out;
    float chunk[1000];
    while (uint32_t n = te_bank_ring_read(bank, ring, chunk, 1000))
        out.insert(out.end(), chunk, chunk + n);
    return out;
}

} // namespace

TEST(RecordBank, ArmedRingsTakeTheirChannelFromTheSkip)
{
    Bank bank(te_record_bank_create());
    te_bank_set_rec_slot(bank.get(), 0, 2); // second buffer's channel
    te_bank_set_rec_slot(bank.get(), 1, 1);
    te_bank_set_rec_slot(bank.get(), 2, 9); // not on the device: silence
    te_bank_set_rec_slot(bank.get(), 8, 0); // no such ring
    EXPECT_EQ(te_bank_ring_input(bank.get(), 3), -1);
    Input in(16);
    te_bank_record(bank.get(), &in.list, 10, 6);
    EXPECT_EQ(drain(bank.get(), 0), (std::vector<float>{2010, 2011, 2012, 2013, 2014, 2015}));
    EXPECT_EQ(drain(bank.get(), 1), (std::vector<float>{1010, 1011, 1012, 1013, 1014, 1015}));
    EXPECT_EQ(drain(bank.get(), 2), std::vector<float>(6, 0.0f));
    EXPECT_TRUE(drain(bank.get(), 3).empty());
    te_bank_record(bank.get(), nullptr, 0, 3);
    EXPECT_EQ(drain(bank.get(), 0), std::vector<float>(3, 0.0f));
    float none[4];
    EXPECT_EQ(te_bank_ring_read(bank.get(), 8, none, 4), 0u);
    EXPECT_EQ(te_bank_ring_overflows(bank.get(), 8), 0u);
}

TEST(RecordBank, FullRingKeepsWhatFitsAndCountsTheRest)
{
    Bank bank(te_record_bank_create());
    te_bank_set_rec_slot(bank.get(), 0, 0);
    const uint32_t frames = 4096;
    uint32_t written = 0;
    while (written < TE_RING_SAMPLES + 100) {
        Input in(frames, float(written));
        te_bank_record(bank.get(), &in.list, 0, frames);
        written += frames;
    }
    EXPECT_EQ(te_bank_ring_overflows(bank.get(), 0), uint64_t(written - TE_RING_SAMPLES));
    std::vector<float> got = drain(bank.get(), 0);
    ASSERT_EQ(got.size(), TE_RING_SAMPLES);
    for (uint32_t i = 0; i < got.size(); i += 997)
        ASSERT_EQ(got[i], float(i)) << i;

    // After reading, the ring wraps around its end without garbling.
    Input more(frames, 7.0f);
    te_bank_record(bank.get(), &more.list, 0, frames);
    got = drain(bank.get(), 0);
    ASSERT_EQ(got.size(), frames);
    EXPECT_EQ(got.front(), 7.0f);
    EXPECT_EQ(got.back(), 7.0f + frames - 1);

    // Re-arming clears every counter, the overflow count included.
    te_bank_set_rec_slot(bank.get(), 0, -1);
    EXPECT_EQ(te_bank_ring_overflows(bank.get(), 0), 0u);
    te_bank_record(bank.get(), &more.list, 0, frames);
    EXPECT_TRUE(drain(bank.get(), 0).empty());
}
