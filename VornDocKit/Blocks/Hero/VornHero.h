#pragma once
// The page's opening banner: one tinted card holding, on one alignment, an optional picture, a badge
// pill, a headline, a subtitle, body prose and a group of buttons. It takes plain values and actions;
// the block's adapter decides what a button's link does.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/Hero/VornHeroStyle.h"
#include "VornDocKit/VornTheme.h"

#include <QBrush>
#include <QFont>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace VornDocKit {

class VornDocProseText;
class VornRemoteImage;
struct VornDocAttributedText;

// One button of the hero or the banner: its words, filled or outlined, and what pressing it does.
struct VornHeroButton {
    QString label;
    bool isPrimary = false;
    std::function<void()> action = [] {};
};

// One of the hero's buttons: the theme's button shape, filled in the accent when primary, outlined in
// it otherwise; the pointing hand while the pointer is over it.
class VornHeroButtonView final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    // The words' face and padding: the hero's, or the banner's smaller ones.
    struct Look {
        QFont font;
        qreal paddingHorizontal = 0;
        qreal paddingVertical = 0;
    };
    static Look heroLook();

    // `withHand` false leaves the pointing hand to the group that holds the button.
    VornHeroButtonView(VornHeroButton button, bool fullWidth, Look look, bool withHand = true, QWidget* parent = nullptr);
    const VornHeroButton& button() const { return button_; }
    bool fullWidth() const { return fullWidth_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // A secondary button's outline: the theme's border, never thinner than a point and a half.
    static qreal outlineWidth(const VornTheme& theme);

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override { return button_.label; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    VornHeroButton button_;
    bool fullWidth_;
    Look look_;
};

class VornHero : public QWidget, public Platform::ViewKit::AccessibleControl {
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

    explicit VornHero(Props props, QWidget* parent = nullptr);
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

    VornRemoteImage* imageSlot() const { return image_; }
    QWidget* badgeView() const { return badge_; }
    VornDocProseText* headlineView() const { return headline_; }
    VornDocProseText* subtitleView() const { return subtitle_; }
    VornDocProseText* bodyView() const { return body_; }
    QWidget* buttonGroup() const { return group_; }
    QList<VornHeroButtonView*> buttonViews() const;

    // A container of its parts with no words of its own.
    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override { return {}; }

protected:
    bool event(QEvent* event) override;

private:
    void rebuild();

    Props props_;
    // What the parts were laid out for: another theme, size class or site base lays them out again.
    struct DrawnFor {
        VornTheme theme;
        VornDocSizeClass sizeClass = VornDocSizeClass::mobile;
        std::optional<QUrl> siteBase;
        friend bool operator==(const DrawnFor&, const DrawnFor&) = default;
    };
    DrawnFor drawnFor_;
    QVBoxLayout* column_;
    QObject* card_ = nullptr;
    VornRemoteImage* image_ = nullptr;
    QWidget* badge_ = nullptr;
    VornDocProseText* headline_ = nullptr;
    VornDocProseText* subtitle_ = nullptr;
    VornDocProseText* body_ = nullptr;
    QWidget* group_ = nullptr;
};

} // namespace VornDocKit
