#pragma once
// The cross-reference card: "Related" and the count over one line per reference, each the title or the
// bare target with its relation muted beside it. A live line is a link that hands its target to
// `onOpen`; a refused or empty one is muted text. Nothing authored draws the kit's placard.
#include "VornDocKit/Blocks/Related/VornRelatedStyle.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace VornDocKit {

class VornDocChromeEmptyState;
class VornDocLineLimitedText;

class VornRelated : public QWidget {
    Q_OBJECT
public:
    using Open = std::function<void(const QString& href)>;
    struct Props {
        QList<VornRelatedItem> items;
        Open onOpen;
    };

    explicit VornRelated(Props props = {}, QWidget* parent = nullptr);

    void setProps(Props props);
    const QList<VornRelatedItem>& items() const { return props_.items; }
    VornRelatedStyle style() const { return VornRelatedStyle::resolve(props_.items); }

    // Present while there are lines: the head ("related.head") and each line's parts by index,
    // "related.label.<i>" (the link or muted text), "related.relation.<i>", "related.href.<i>".
    QWidget* head() const { return head_; }
    QWidget* label(int index) const;
    VornDocLineLimitedText* relation(int index) const;
    VornDocLineLimitedText* target(int index) const;
    // Present while nothing is drawn but the placard.
    VornDocChromeEmptyState* placard() const { return placard_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    Props props_;
    VornRelatedStyle drawn_;
    QVBoxLayout* layout_;
    QWidget* head_ = nullptr;
    QWidget* lines_ = nullptr;
    VornDocChromeEmptyState* placard_ = nullptr;
};

} // namespace VornDocKit
