#include "Platform/Units/UnitChain.h"

namespace Platform::Units {

void linkChain(const std::vector<EffectUnit*>& units, std::vector<PullInput>& pulls) {
    pulls.reserve(units.size() + 1);
    for (size_t i = 1; i < units.size(); ++i) {
        EffectUnit* upstream = units[i - 1];
        const PullInput* upstreamPull = &pulls[i - 1];
        pulls.emplace_back([upstream, upstreamPull](uint32_t frames, BufferList& into) {
            return upstream->render(frames, upstreamPull, into);
        });
    }
}

} // namespace Platform::Units
