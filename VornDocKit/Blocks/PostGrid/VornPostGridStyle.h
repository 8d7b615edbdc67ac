#pragma once
// What the post grid decides before it draws: whether its head shows (heading, second line), how many
// cards it has and whether it draws anything; and for each card, which of its cover, kicker, excerpt and
// external arrow show. A card always draws its title. Pure.
#include <QString>

#include <functional>
#include <optional>

namespace VornDocKit {

namespace VornPostGridMetrics {
inline constexpr double spacing = 14;
inline constexpr double cardSpacing = 10;
inline constexpr double headSpacing = 4;
inline constexpr double cardTextSpacing = 6;
inline constexpr double cardPadding = 14;
inline constexpr double imageHeight = 150;
inline constexpr double imagePointSize = 480;
inline constexpr double metaTracking = 0.4;
inline constexpr double excerptLineLimit = 3;
inline constexpr double titleSpacing = 4;
} // namespace VornPostGridMetrics

struct VornPostItem {
    QString title;
    std::optional<QString> meta;
    std::optional<QString> excerpt;
    std::optional<QString> image;
    bool external = false;
    bool isLink = false;
    QString hint;
    std::function<void()> action = [] {};
};

struct VornPostGridStyle {
    struct Card {
        bool showsImage = false;
        bool showsMeta = false;
        bool showsExcerpt = false;
        bool showsExternalMark = false;
        friend bool operator==(const Card&, const Card&) = default;
    };

    bool showsHead = false;
    bool showsTitle = false;
    bool showsSubtitle = false;
    int count = 0;
    bool isEmpty = true;

    static VornPostGridStyle resolve(const std::optional<QString>& title, const std::optional<QString>& subtitle, int count);
    static Card card(const VornPostItem& item);

    friend bool operator==(const VornPostGridStyle&, const VornPostGridStyle&) = default;
};

} // namespace VornDocKit
