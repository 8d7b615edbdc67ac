#pragma once
// The site footer: a rule, link sections under semibold headings, a row of social marks and the copyright
// line, the same at every size class, drawn by one painted view. Links and marks take actions; the
// block's adapter decides what each href does. Repeated headings, labels and platform words are kept apart
// by position: each is its own item, read and pressed on its own.
#include "VornDocKit/Blocks/Footer/VornFooterStyle.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"

#include <QList>

#include <functional>
#include <optional>

namespace VornDocKit {

struct VornFooterLink {
    QString label;
    std::optional<QString> icon;
    std::function<void()> action = [] {};
};

struct VornFooterSectionModel {
    QString heading;
    QList<VornFooterLink> links;
};

struct VornSocialLink {
    QString platform;
    std::function<void()> action = [] {};
};

class VornFooter : public VornDocPaintedView {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> copyright;
        QList<VornFooterSectionModel> sections;
        QList<VornSocialLink> social;
    };
    // What each painted item is.
    enum class Part : int { rule, sections, heading, link, socialRow, social, copyright };

    explicit VornFooter(Props props = {}, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }
    VornFooterStyle style() const;

    // A link's words with, when its icon word is not empty, the mark and its gap before them.
    static bool drawsIcon(const VornFooterLink& link) { return link.icon && !link.icon->isEmpty(); }
    static QSizeF linkSize(const VornFooterLink& link);

    // The items of one part at the present width, in order (the sections' and the social row's one
    // box each, when they show).
    QList<const VornDocPaintedItem*> items(Part part) const { return itemsOfPart(static_cast<int>(part)); }
    QList<QRectF> rects(Part part) const { return rectsOfPart(static_cast<int>(part)); }

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    void pressItem(const VornDocPaintedLayout& layout, qsizetype index) override;
    int preferredWidth() const override;
    bool event(QEvent* event) override;

private:
    Props props_;
    // The size hint's width, measured once per props (every text shaped on one line).
    mutable int preferredWidth_ = -1;
};

} // namespace VornDocKit
