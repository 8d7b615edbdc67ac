#include "VornDocKit/Blocks/Testimonial/VornTestimonialStyle.h"

#include "VornDocKit/Words.h"

namespace VornDocKit {

namespace {

QString testimonialPart(const std::optional<QString>& text) { return text ? trimSpacesAndTabs(*text).toString() : QString(); }

} // namespace

QString VornTestimonialStyle::attributionOf(const std::optional<QString>& author, const std::optional<QString>& role,
                                            const std::optional<QString>& company)
{
    const QString who = testimonialPart(author), what = testimonialPart(role), where = testimonialPart(company);
    QString affiliation;
    if (!what.isEmpty() && !where.isEmpty()) affiliation = what + QStringLiteral(" at ") + where;
    else affiliation = what.isEmpty() ? where : what;
    const QString dash = QStringLiteral("\u2014 ");
    if (!who.isEmpty()) return dash + who + (affiliation.isEmpty() ? QString() : QStringLiteral(", ") + affiliation);
    return affiliation.isEmpty() ? QString() : dash + affiliation;
}

VornTestimonialStyle VornTestimonialStyle::resolve(const std::optional<QString>& author, const std::optional<QString>& role,
                                                   const std::optional<QString>& company)
{
    VornTestimonialStyle style;
    style.attribution = attributionOf(author, role, company);
    style.showsAttribution = !style.attribution.isEmpty();
    return style;
}

} // namespace VornDocKit
