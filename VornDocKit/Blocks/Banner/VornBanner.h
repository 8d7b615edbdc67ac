#pragma once
// The banner: a compact accent band with a bold headline, a subtitle, a short body of inline Markdown and
// a row of buttons, the hero's shorter sibling. It takes plain values and actions; the anchor id rides
// along for the page and is never drawn.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/Banner/VornBannerStyle.h"
#include "VornDocKit/Blocks/Hero/VornHero.h"

#include <QWidget>

#include <optional>
#include <vector>

class QVBoxLayout;

namespace VornDocKit {

class VornDocProseText;
class VornPointingHand;

class VornBanner : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> headline;
        std::optional<QString> subtitle;
        QString text;
        std::vector<VornHeroButton> buttons;
        std::optional<QString> anchorId;
    };

    explicit VornBanner(Props props, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }

    VornBannerStyle style() const;
    // Subtitle and body: hard-wrapped lines joined, then inline Markdown (plain when it will not read).
    static VornDocAttributedText attributed(const QString& text);
    static VornHeroButtonView::Look buttonLook();

    QWidget* headlineView() const { return headline_; }
    VornDocProseText* subtitleView() const { return subtitle_; }
    VornDocProseText* bodyView() const { return body_; }
    QWidget* buttonRow() const { return row_; }
    const std::vector<VornHeroButtonView*>& buttonViews() const { return buttonViews_; }
    // The button under the pointer: the last one entered, until that one is left.
    std::optional<int> hoveredButton() const { return hovered_; }
    bool showsHand(int index) const;

    // One element that reads the band's words; its buttons stay reachable and pressable.
    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void setHovered(std::optional<int> index);

    Props props_;
    // The theme the band was laid out for: only another one lays it out again.
    VornTheme drawnFor_;
    QVBoxLayout* column_;
    QObject* card_ = nullptr;
    QWidget* headline_ = nullptr;
    VornDocProseText* subtitle_ = nullptr;
    VornDocProseText* body_ = nullptr;
    QWidget* row_ = nullptr;
    std::vector<VornHeroButtonView*> buttonViews_;
    std::vector<VornPointingHand*> hands_;
    std::optional<int> hovered_;
};

} // namespace VornDocKit
