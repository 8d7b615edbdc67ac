#pragma once
// What a testimonial decides before it draws: its one attribution line, composed from the author, the
// role and the company that are there ("— Ada, Engineer at Halvory"). Pure.
#include <QString>

#include <optional>

namespace VornDocKit {

namespace VornTestimonialMetrics {
inline constexpr double padding = 16;
inline constexpr double spacing = 10;
inline constexpr double quoteAlpha = 0.7;
} // namespace VornTestimonialMetrics

struct VornTestimonialStyle {
    QString attribution;
    bool showsAttribution = false;

    static VornTestimonialStyle resolve(const std::optional<QString>& author, const std::optional<QString>& role,
                                        const std::optional<QString>& company);
    static QString attributionOf(const std::optional<QString>& author, const std::optional<QString>& role,
                                 const std::optional<QString>& company);

    friend bool operator==(const VornTestimonialStyle&, const VornTestimonialStyle&) = default;
};

} // namespace VornDocKit
