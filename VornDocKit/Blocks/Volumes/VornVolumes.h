#pragma once
// The volume card: a quiet head (box, "Volumes", the count) over one row per volume: the name in a
// fixed column, an arrow, the mount path in code type cut in its middle when too long. It records
// mounts and mounts nothing; with none the placard stands under the head. It does not read the theme.
#include "VornDocKit/Blocks/Volumes/VornVolumesStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"

namespace VornDocKit {

class VornVolumes : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        QList<VornVolumeEntry> entries;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornVolumes(Props props, QWidget* parent = nullptr);
    explicit VornVolumes(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornVolumesStyle style() const { return VornVolumesStyle::resolve(props_.entries); }
    VornDocCardHead* head() const { return head_; }
    // One widget per drawn row, in order.
    const QList<QWidget*>& rows() const { return rows_; }

private:
    void refresh();

    Props props_;
    VornDocCardHead* head_ = nullptr;
    QList<QWidget*> rows_;
};

} // namespace VornDocKit
