#include "RuruvavOzed/Boards/SpaceModel.h"

#include "TrackerEngine/space_kernel/sk_kernel.h"

#include <algorithm>
#include <climits>
#include <new>

namespace RuruvavOzed {

SpaceModel::SpaceModel(SpacePedal pedal, int sampleRate) : pedal_(pedal), kernel_(sk_create(uint32_t(pedal), sampleRate)) {
    if (kernel_ == nullptr) throw std::bad_alloc();
}

SpaceModel::~SpaceModel() { sk_destroy(kernel_); }

void SpaceModel::set(const std::vector<float>& knobs) {
    for (size_t i = 0; i < std::min<size_t>(knobs.size(), 4); ++i) sk_set(kernel_, uint32_t(i), knobs[i]);
    sk_reset(kernel_);
}

std::pair<std::vector<float>, std::vector<float>> SpaceModel::render(const std::vector<float>& input) {
    std::vector<float> left(input.size()), right(input.size());
    for (size_t at = 0; at < input.size();) {
        const size_t n = std::min<size_t>(input.size() - at, size_t(INT32_MAX));
        sk_process(kernel_, input.data() + at, left.data() + at, right.data() + at, int32_t(n));
        at += n;
    }
    return {std::move(left), std::move(right)};
}

} // namespace RuruvavOzed
