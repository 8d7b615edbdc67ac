/*
 * Hands a reader its samples either in place from a held span or copied out of a scratch file; in
 * each method the null or set file pointer decides which.
 */
#include "RuruvavOzed/Song/SampleView.h"

#include "RuruvavOzed/Song/SampleFile.h"

#include <algorithm>

namespace RuruvavOzed {

SampleView::SampleView(const SampleFile& file, std::int64_t length)
    : file_(&file), size_(std::clamp<std::int64_t>(length, 0, file.size()))
{
}

SampleView SampleView::first(std::int64_t n) const
{
    SampleView cut = *this;
    // With a file behind it the span is empty, so only size_ shrinks; cutting the span too would
    // run past its end.
    cut.size_ = std::clamp<std::int64_t>(n, 0, size_);
    if (!file_)
        cut.held_ = held_.first(std::size_t(cut.size_));
    return cut;
}

const float* SampleView::block(std::int64_t at, std::size_t n, float* scratch) const
{
    if (!file_)
        return held_.data() + at;
    file_->read(at, n, scratch);
    return scratch;
}

std::span<const float> SampleView::all(std::vector<float>& whole) const
{
    if (!file_)
        return held_;
    whole.assign(std::size_t(size_), 0.0f);
    file_->read(0, whole.size(), whole.data());
    return whole;
}

} // namespace RuruvavOzed
