#pragma once
// The embed card: a typed placeholder for content the kit neither plays nor frames (a map, a video, an
// audio player, another page). The kind's mark, a headline, the source in small monospaced type cut in
// the middle, and one Open button. The card never loads its source.
#include "VornDocKit/Blocks/Embed/VornEmbedStyle.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"

#include <functional>
#include <optional>

namespace VornDocKit {

// The card, drawn by one view: the kind's mark, the headline (read as the card's text), the source line
// and the small bordered "Open" button, read as a button that a pointer, the keyboard or a reader presses.
class VornEmbed : public VornDocPaintedView {
    Q_OBJECT
public:
    struct Props {
        QString src;
        std::optional<QString> title;
        std::optional<QString> kind;
        std::function<void()> openAction = [] {};
    };

    explicit VornEmbed(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornEmbedStyle style() const { return VornEmbedStyle::resolve(props_.kind, props_.title, props_.src); }

    // At the present width: the mark's symbol and box, the headline's box, the source's lines (none when it
    // does not show), and the Open button's box (empty when there is nothing to open).
    QString markSymbol() const { return style().symbol; }
    QRectF markRect() const;
    QRectF headlineRect() const;
    QStringList sourceLines() const;
    QRectF openRect() const;

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintGround(QPainter& painter, const VornDocPaintedLayout& layout, const QRect& exposed) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    void pressItem(const VornDocPaintedLayout& layout, qsizetype index) override;
    QAccessible::Role accessibleViewRole() const override { return QAccessible::Client; }
    int preferredWidth() const override;

private:
    class Layout;
    const Layout& card() const;

    Props props_;
};

} // namespace VornDocKit
