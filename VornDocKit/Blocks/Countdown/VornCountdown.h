#pragma once
// The `::countdown` card drawn from plain values: a target glyph beside the event's label and, under it,
// the date as authored (monospaced, in the accent, selectable) with the distance in calendar days. It
// reads no clock: whoever draws it hands it `now`; the zone it counts in is the machine's.
#include "VornDocKit/Blocks/Countdown/VornCountdownStyle.h"

#include <QWidget>

class QLabel;

namespace VornDocKit {

class VornDocAccessibleGroup;
class VornDocChromeEmptyState;
class VornDocSelectableLine;

class VornCountdown final : public QWidget {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> date;
        std::optional<QString> label;
        std::optional<QDateTime> now;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornCountdown(Props props = {}, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    // Resolved with the machine's time zone as the clock gives it.
    VornCountdownStyle style() const;

    VornDocAccessibleGroup* card() const { return card_; }
    VornDocChromeEmptyState* placard() const { return placard_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    Props props_;
    VornDocAccessibleGroup* card_;
    QLabel* label_;
    QWidget* dateLine_;
    VornDocSelectableLine* dateText_;
    QLabel* sentence_;
    VornDocChromeEmptyState* placard_ = nullptr;
};

} // namespace VornDocKit
