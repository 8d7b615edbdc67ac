#pragma once
// The `::output` block as a document draws it: the five parsed values, the exit code widened with its sign.
#include "VornDocKit/Blocks/Output/VornOutput.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

// The card itself, with no holder around it: one widget and one layout fewer per block.
class OutputBlockView : public VornOutput {
    Q_OBJECT
public:
    explicit OutputBlockView(Props props, QWidget* parent = nullptr) : VornOutput(std::move(props), parent) {}

    static std::optional<std::int64_t> exitCode(std::optional<std::int32_t> exit)
    {
        if (!exit) return std::nullopt;
        return std::int64_t(*exit);
    }
    static Props propsFrom(const VorndocRender::block::Output& payload)
    {
        return {payload.forId, payload.timestamp, exitCode(payload.exit), payload.format, payload.content};
    }

    VornOutput* card() { return this; }

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
