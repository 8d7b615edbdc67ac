#pragma once
// The banner: a compact accent band with a bold headline, a subtitle, a short body of inline Markdown and
// a row of buttons, the hero's shorter sibling, drawn by one painted view. It takes plain values and
// actions; the anchor id rides along for the page and is never drawn.
#include "VornDocKit/Blocks/Banner/VornBannerStyle.h"
#include "VornDocKit/Blocks/Hero/VornHero.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"

#include <optional>
#include <vector>

namespace VornDocKit {

class VornBanner : public VornDocPaintedView {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> headline;
        std::optional<QString> subtitle;
        QString text;
        std::vector<VornHeroButton> buttons;
        std::optional<QString> anchorId;
    };
    // What each painted item is: a link is one line's piece of a link in the subtitle or the body.
    enum class Part : int { headline, subtitle, body, link, button };

    explicit VornBanner(Props props, QWidget* parent = nullptr);
    ~VornBanner() override;
    void setProps(Props props);
    const Props& props() const { return props_; }

    VornBannerStyle style() const;
    // Subtitle and body: hard-wrapped lines joined, then inline Markdown (plain when it will not read).
    static VornDocAttributedText attributed(const QString& text);
    static VornHeroButtonLook buttonLook();

    // The items of one part at the present width, in order.
    QList<const VornDocPaintedItem*> items(Part part) const { return itemsOfPart(static_cast<int>(part)); }
    QList<QRectF> rects(Part part) const { return rectsOfPart(static_cast<int>(part)); }

    // One element that reads the band's words; its buttons stay reachable and pressable.
    QString accessibleViewName() const override;

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    void pressItem(const VornDocPaintedLayout& layout, qsizetype index) override;
    int preferredWidth() const override;
    bool event(QEvent* event) override;

private:
    void rebuild();

    Props props_;
    // The size hint's width, measured once per props (every text shaped on one line).
    mutable int preferredWidth_ = -1;
    std::optional<VornDocAttributedText> headline_;
    std::optional<VornDocAttributedText> subtitle_;
    std::optional<VornDocAttributedText> body_;
    // The theme the band was laid out for: only another one lays it out again.
    VornTheme drawnFor_;
    QObject* card_ = nullptr;
};

} // namespace VornDocKit
