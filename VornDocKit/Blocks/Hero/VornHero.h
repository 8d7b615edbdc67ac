#pragma once
// The page's opening banner: one tinted card holding, on one alignment, an optional picture, a badge
// pill, a headline, a subtitle, body prose and a group of buttons. It takes plain values and actions;
// the block's adapter decides what a button's link does.
#include "VornDocKit/Blocks/Hero/VornHeroButtons.h"
#include "VornDocKit/Blocks/Hero/VornHeroStyle.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"
#include "VornDocKit/Renderer/VornDocReadingStyle.h"
#include "VornDocKit/VornTheme.h"

#include <QBrush>
#include <QFont>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace VornDocKit {

class VornRemoteImage;

// The hero as one painted view: the picture slot is the one widget it holds (it loads, pulses and fits
// its picture itself); the badge, the texts and the buttons are items laid out once per width.
class VornHero : public VornDocPaintedView {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> headline;
        std::optional<QString> subtitle;
        std::optional<QString> badge;
        QString align;
        std::optional<QString> image;
        std::vector<VornHeroButton> buttons;
        QString text;
    };
    // What each painted item is: a link is one line's piece of a link in a text.
    enum class Part : int { badge, headline, subtitle, body, link, button };

    explicit VornHero(Props props, QWidget* parent = nullptr);
    ~VornHero() override;
    void setProps(Props props);
    const Props& props() const { return props_; }

    // Present: there and at least one character, blanks included.
    static bool present(const std::optional<QString>& text);
    // Characters left once spaces, tabs and line breaks are trimmed from both ends.
    static bool hasBody(const QString& text);
    // Evaluated afresh from the props and the theme in force.
    VornHeroStyle style() const;
    // Headline, subtitle and body: hard-wrapped lines joined, then inline Markdown (plain when it will not read).
    static VornDocAttributedText attributed(const QString& text);
    // The fill of the card: a flat accent wash, or a top-to-bottom accent gradient.
    static QBrush surface(const VornHeroStyle& style, const VornTheme& theme);
    // The accent wash the hero and the banner share: flat at 0.12, else from 0.1 at the top to 0.02.
    static QBrush accentWash(bool flat, const QColor& accent);
    // The hero's fixed sizes in a face the kit ships when the theme's stack names one, else the
    // platform's text styles.
    static QFont headlineFont(const VornTheme& theme);
    static QFont subtitleFont(const VornTheme& theme);
    static QFont bodyFont(const VornTheme& theme);

    // Buttons of `sizes` in rows from `y` on `along` within `room` from `left`, `spacing` apart across and
    // down; a button that will not fit beside the ones before it starts a new row, and none is wider than
    // the room. `y` ends under the last row.
    static std::vector<QRectF> flowButtons(const std::vector<QSizeF>& sizes, double left, double room, Qt::Alignment along, double spacing,
                                           double& y);

    VornRemoteImage* imageSlot() const { return image_; }
    // The buttons' group: "vorndoc.hero.actions.stacked" (full width, one under another, on a phone) or
    // "vorndoc.hero.actions.row"; empty without buttons.
    QString buttonGroupName() const;
    // The items of one part at the present width, in order.
    QList<const VornDocPaintedItem*> items(Part part) const { return itemsOfPart(static_cast<int>(part)); }
    QList<QRectF> rects(Part part) const { return rectsOfPart(static_cast<int>(part)); }

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    void pressItem(const VornDocPaintedLayout& layout, qsizetype index) override;
    int preferredWidth() const override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void placeImage();

    Props props_;
    // The size hint's width, measured once per props (every text shaped on one line).
    mutable int preferredWidth_ = -1;
    // The texts as read, made once per props.
    std::optional<VornDocAttributedText> headline_;
    std::optional<VornDocAttributedText> subtitle_;
    std::optional<VornDocAttributedText> body_;
    // What the parts were laid out for: another theme, size class or site base lays them out again.
    struct DrawnFor {
        VornTheme theme;
        VornDocSizeClass sizeClass = VornDocSizeClass::mobile;
        std::optional<QUrl> siteBase;
        friend bool operator==(const DrawnFor&, const DrawnFor&) = default;
    };
    DrawnFor drawnFor_;
    QObject* card_ = nullptr;
    VornRemoteImage* image_ = nullptr;
};

} // namespace VornDocKit
