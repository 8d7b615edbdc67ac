#pragma once
// The opening-hours card drawn from plain values: a clock glyph, the title and the time-zone caption over
// a two-column table of days and hours, today's row semibold and closed rows muted; the placard when no
// day is authored. It reads no clock: without `today` no row is marked.
#include "VornDocKit/Blocks/Hours/VornHoursStyle.h"

#include <QWidget>

namespace VornDocKit {

class VornDocAccessibleGroup;
class VornDocChromeEmptyState;

class VornHours final : public QWidget {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> title;
        std::optional<QString> timezone;
        QList<VornHoursRow> rows;
        std::optional<int> today;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornHours(Props props = {}, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornHoursStyle style() const;

    VornDocAccessibleGroup* card() const { return card_; }
    VornDocChromeEmptyState* placard() const { return placard_; }
    // One per line: the day cell and the hours cell.
    QList<std::pair<QWidget*, QWidget*>> rows() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    Props props_;
    VornDocAccessibleGroup* card_ = nullptr;
    VornDocChromeEmptyState* placard_ = nullptr;
    QWidget* body_ = nullptr;
};

} // namespace VornDocKit
