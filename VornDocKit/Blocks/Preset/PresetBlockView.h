#pragma once
// A layout preset is a record a panels shell reads (tracks, spans, the slot kinds it seats), not something
// a reader sees: in a document it keeps its values and takes no room.
#include "VorndocRender/generated/NativeRecords.h"

#include <QWidget>

namespace VornDocKit {

class BlockRegistry;

class PresetBlockView : public QWidget {
    Q_OBJECT
public:
    PresetBlockView(VorndocRender::block::Preset preset, QWidget* parent = nullptr);

    void setPreset(VorndocRender::block::Preset preset) { preset_ = std::move(preset); }
    const VorndocRender::block::Preset& preset() const { return preset_; }

    QSize sizeHint() const override { return {0, 0}; }
    // Never shown, whoever shows it: a hidden view takes no gap in the column it stands in.
    void setVisible(bool) override { QWidget::setVisible(false); }

    static void registerIn(BlockRegistry& registry);

private:
    VorndocRender::block::Preset preset_;
};

} // namespace VornDocKit
