#include "vorn-parse/src/blocks/containers/CloserIndex.h"

#include <algorithm>

#include "vorn-parse/src/parse/OpeningDirective.h"
#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::blocks {

namespace {
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
}

CloserIndex::CloserIndex(const std::vector<std::string_view>& lines)
    : lines_(lines), info_(lines.size()), fence_parity_(lines.size()), closer_(lines.size(), kNone) {
    std::uint8_t parity = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view t = text::trim(lines[i]);
        if (is_fence(t)) parity ^= 1;
        fence_parity_[i] = parity;
        if (const std::size_t len = closer_length(t)) {
            info_[i].closer = len;
        } else if (auto opener = opening_directive(t)) {
            info_[i].opener = opener->colons;
            info_[i].blank_after = t[opener->colons] == ' ' || t[opener->colons] == '\t';
        }
    }
}

// A scan that starts below line i sees the fence state of line j as the parity of the fence
// lines between them, which depends only on the parity up to i. So for each of the two parities,
// one forward pass pairs every counted opener with the closer that brings the depth back (a
// stack), and one backward pass gives, for every start line, the first closer of this count met
// at depth 0 (skipping over each paired opener's block).
void CloserIndex::answer_count(std::size_t colons) {
    const std::size_t n = info_.size();
    std::vector<std::size_t> match(n, kNone);
    std::vector<std::size_t> first(n + 1, kNone);
    std::vector<std::size_t> stack;
    for (std::uint8_t base = 0; base < 2; ++base) {
        auto counted = [&](std::size_t i) {
            const bool fenced = (fence_parity_[i] ^ base) != 0;
            return info_[i].opener >= colons && (!fenced || !info_[i].blank_after);
        };
        std::fill(match.begin(), match.end(), kNone);
        stack.clear();
        for (std::size_t i = 0; i < n; ++i) {
            if (info_[i].closer) {
                if (!stack.empty()) {
                    match[stack.back()] = i;
                    stack.pop_back();
                }
            } else if (counted(i)) {
                stack.push_back(i);
            }
        }
        first[n] = kNone;
        for (std::size_t s = n; s-- > 0;) {
            if (info_[s].closer)
                first[s] = info_[s].closer == colons ? s : first[s + 1];
            else if (counted(s))
                first[s] = match[s] == kNone ? kNone : first[match[s] + 1];
            else
                first[s] = first[s + 1];
        }
        for (std::size_t i = 0; i < n; ++i)
            if (info_[i].opener == colons && fence_parity_[i] == base) closer_[i] = first[i + 1];
    }
    answered_.insert(colons);
}

std::optional<std::pair<std::string, std::size_t>> CloserIndex::close(std::size_t opener, std::size_t colons) {
    if (opener >= info_.size() || info_[opener].opener != colons) return std::nullopt;
    if (!answered_.contains(colons)) answer_count(colons);
    const std::size_t closer = closer_[opener];
    if (closer == kNone) return std::nullopt;
    std::string body;
    for (std::size_t k = opener + 1; k < closer; ++k) {
        if (k > opener + 1) body.push_back('\n');
        body.append(lines_[k]);
    }
    return std::make_pair(std::move(body), closer);
}

}  // namespace vorn_parse::blocks
