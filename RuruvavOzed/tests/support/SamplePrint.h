#pragma once
// A board print for the exporter's tests and benchmark: every dry sample through a function of
// its own, as a drive does, a block at a time as the export asks for it.

#include "RuruvavOzed/Export/SongExporter.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace OxbaneTestSupport {

inline RuruvavOzed::Exporter::Print samplePrint(std::function<float(float)> f)
{
    using namespace RuruvavOzed;
    return [f](const Track&, std::int64_t, Exporter::DryAudio dry) -> Exporter::TrackPrint {
        return [f, dry, at = std::int64_t(0)](std::size_t frames, float* out) mutable {
            dry(at, frames, out);
            for (std::size_t i = 0; i < frames; ++i)
                out[i] = f(out[i]);
            at += static_cast<std::int64_t>(frames);
        };
    };
}

} // namespace OxbaneTestSupport
