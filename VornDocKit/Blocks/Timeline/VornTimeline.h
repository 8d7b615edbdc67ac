#pragma once
// The timeline card: an optional title over a vertical rail with an accent dot per entry, the when in a
// fixed muted column to the left of the rail, the label to the right, and an upper-case group head where
// the group changes. With no entry left it draws the shared placard under its title.
#include "VornDocKit/Blocks/Timeline/VornTimelineStyle.h"

#include <QWidget>

class QLabel;

namespace VornDocKit {

class VornTimeline : public QWidget {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> title;
        QList<VornTimelineEntry> entries;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornTimeline(Props props = {}, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornTimelineStyle style() const { return VornTimelineStyle::resolve(props_.title, props_.entries); }
    // "timeline.card" or "timeline.placard".
    QWidget* content() const { return content_; }
    // The entry rows in order ("timeline.row"), and the dot and rail of row `index` in the card's coordinates.
    QList<QWidget*> entryRows() const;
    QRectF dotIn(int index) const;
    QRectF railIn(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    Props props_;
    QWidget* content_ = nullptr;
};

} // namespace VornDocKit
