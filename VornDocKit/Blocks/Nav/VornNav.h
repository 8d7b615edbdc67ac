#pragma once
// A site navigation bar: an optional wordmark over a strip of link pills that pans sideways when the
// column is too narrow. A pill with an action is a button; one without is drawn and does nothing.
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;

namespace VornDocKit {

namespace VornNavMetrics {
inline constexpr qreal spacing = 10;
inline constexpr qreal linkSpacing = 8;
inline constexpr qreal pillPaddingHorizontal = 12;
inline constexpr qreal pillPaddingVertical = 6;
inline constexpr qreal rowPaddingVertical = 8;
inline constexpr qreal markSize = 13;
inline constexpr qreal markSpacing = 5;
} // namespace VornNavMetrics

struct VornNavLink {
    QString label;
    std::optional<QString> icon;
    QString hint;
    std::function<void()> action;
};

struct VornNavStyle {
    bool showsLogo = false;
    int linkCount = 0;
    bool scrolls() const { return linkCount > 0; }
    friend bool operator==(const VornNavStyle&, const VornNavStyle&) = default;

    static VornNavStyle resolve(bool hasLogo, int linkCount) { return {hasLogo, linkCount}; }
    // Present and not blank after trimming spaces and tabs; the wordmark itself is drawn as authored.
    static bool showsLogoFor(const std::optional<QString>& logo);
};

class VornNav : public QWidget {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> logo;
        std::vector<VornNavLink> links;
    };

    explicit VornNav(Props props = {}, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }
    VornNavStyle style() const;

    std::optional<int> hoveredLink() const { return hoveredLink_; }
    // The pill of a link, by position; named "nav.pill.<position>".
    QWidget* pill(int index) const;
    QLabel* wordmark() const { return wordmark_; }
    QScrollArea* strip() const { return strip_; }

    // What the pills report: the entry of one and the exit of another, in any order.
    void pillHovered(int index, bool inside);

private:
    void rebuild();

    Props props_;
    std::optional<int> hoveredLink_;
    QLabel* wordmark_ = nullptr;
    QScrollArea* strip_ = nullptr;
    QWidget* pills_ = nullptr;
    std::vector<QWidget*> pillViews_;
};

} // namespace VornDocKit
