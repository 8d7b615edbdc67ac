#pragma once
// The volume card: a quiet head (box, "Volumes", the count) over one row per volume: the name in a
// fixed column, an arrow, the mount path in code type cut in its middle when too long. It records
// mounts and mounts nothing; with none the placard stands under the head. It does not read the theme.
#include "VornDocKit/Blocks/Volumes/VornVolumesStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"

namespace VornDocKit {

// The volumes, one painted line each on one first baseline (the name cut at its end to its column, the
// arrow, the mount cut in its middle to what is left), each line read as one element.
class VornVolumeRows final : public VornDocPaintedView {
public:
    explicit VornVolumeRows(QList<VornVolumesRow> rows, QWidget* parent = nullptr);

    const QList<VornVolumesRow>& rows() const { return rows_; }
    QRectF lineRect(qsizetype index) const;
    // What line `index` draws now, after cutting to the view's width.
    QString shownName(qsizetype index) const { return names_[index]; }
    QString shownMount(qsizetype index) const;

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    int preferredWidth() const override;
    int leastWidth() const override;

private:
    class Layout;

    QList<VornVolumesRow> rows_;
    // Measured once: the fonts and the name's column are fixed.
    QStringList names_;
    QList<double> mountWidths_;
    double baseline_ = 0;
    double lineHeight_ = 0;
    double mountX_ = 0;
};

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
    // The volumes' lines, absent when there is none.
    VornVolumeRows* rows() const { return rows_; }

private:
    void refresh();

    Props props_;
    VornDocCardHead* head_ = nullptr;
    VornVolumeRows* rows_ = nullptr;
};

} // namespace VornDocKit
