#pragma once
// The `::progress` block as a document draws it: source, value and max handed over unchanged, each
// step's status word read as a status, and a host's tagged source decoded into the stepper's durations.
#include "VornDocKit/Blocks/Progress/VornProgress.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class ProgressBlockView : public VornProgress {
    Q_OBJECT
public:
    explicit ProgressBlockView(Props props, QWidget* parent = nullptr) : VornProgress(std::move(props), parent) {}

    static QList<VornProgressStep> steps(const std::vector<VorndocRender::NativeProgressStep>& native);
    static Props props(const VorndocRender::block::Progress& progress);
    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
