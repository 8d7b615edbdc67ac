#pragma once
// A newsletter sign-up card: an optional pitch, an address field with a Subscribe button beside it, and
// a muted caption naming where the page's web form would post. It never contacts that address: a
// submitted address is handed, trimmed, to the host's callback, and the card keeps what was typed.
// The card is one painted view around the one real widget a person types in: the pitch (its links
// pressed on their own), the button and the caption are drawn; Tab walks the pitch's links, the field
// and the button in that order.
#include "VornDocKit/Blocks/Subscribe/VornSubscribeStyle.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"
#include "VornDocKit/Primitives/VornDocTextLine.h"
#include "VornDocKit/Renderer/VornDocReadingStyle.h"

#include <functional>

class QLineEdit;

namespace VornDocKit {

class VornDocChromeEmptyState;

class VornSubscribe : public VornDocPaintedView {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> action;
        std::optional<QString> placeholder;
        QString content;
        std::function<void(const QString& address)> onSubmit;
    };
    enum class Part { pitch, link, field, button, caption };

    explicit VornSubscribe(Props props = {}, QWidget* parent = nullptr);
    // A new document keeps what was typed.
    void setProps(Props props);
    const Props& props() const { return props_; }

    VornSubscribeStyle style() const { return VornSubscribeStyle::resolve(props_.action, props_.placeholder, props_.content); }
    // The typed text, as the field holds it.
    QString email() const;
    // Hands the trimmed address to the callback; a blank field does nothing.
    void submit();

    // What is drawn at the present width; none of it while the placard stands in.
    // The pitch's words (empty without one), the field, the button's box and whether it can submit (drawn
    // faint while it cannot), and the caption's words as drawn (cut in the middle when too long) and box.
    QString pitchText() const;
    QLineEdit* field() const;
    QRect buttonRect() const;
    bool buttonEnabled() const { return submittable_; }
    double buttonOpacity() const;
    QString captionText() const;
    QRect captionRect() const;
    // The placard drawn in place of the card when nothing was authored, else none.
    VornDocChromeEmptyState* placard() const { return placard_; }

    bool accessibleItemsShown() const override { return placard_ == nullptr; }
    QString accessibleViewName() const override { return VornSubscribeStyle::title; }
    QAccessible::State accessibleItemState(qsizetype item) const override;

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintGround(QPainter& painter, const VornDocPaintedLayout& layout, const QRect& exposed) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    void pressItem(const VornDocPaintedLayout& layout, qsizetype index) override;
    void placeWidgets(const VornDocPaintedLayout& layout) override;
    int preferredWidth() const override;

private:
    void rebuild();
    void typed(const QString& text);
    QSize buttonSize() const;

    Props props_;
    VornSubscribeStyle resolved_;
    VornDocAttributedText pitch_;
    // The button's label and the caption, each shaped once per contents.
    VornDocTextLine buttonLabel_;
    VornDocTextLine caption_;
    QString typed_;
    bool submittable_ = false;
    QLineEdit* field_ = nullptr;
    VornDocChromeEmptyState* placard_ = nullptr;
    mutable int preferredWidth_ = -1;
};

} // namespace VornDocKit
