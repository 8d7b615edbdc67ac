#pragma once
// The `::output` block as a document draws it: the five parsed values, the exit code widened with its sign.
#include "VornDocKit/Blocks/Output/VornOutput.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class OutputBlockView : public QWidget {
    Q_OBJECT
public:
    explicit OutputBlockView(VornOutput::Props props, QWidget* parent = nullptr);

    static std::optional<std::int64_t> exitCode(std::optional<std::int32_t> exit)
    {
        if (!exit) return std::nullopt;
        return std::int64_t(*exit);
    }
    static VornOutput::Props props(const VorndocRender::block::Output& payload)
    {
        return {payload.forId, payload.timestamp, exitCode(payload.exit), payload.format, payload.content};
    }

    void setInputs(VornOutput::Props props) { card_->setProps(std::move(props)); }
    VornOutput* card() const { return card_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornOutput* card_;
};

} // namespace VornDocKit
