#include "VornDocKit/Blocks/Summary/VornSummaryStyle.h"

#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"

namespace VornDocKit {

namespace SummaryM = VornSummaryMetrics;

QFont VornSummaryStyle::titleFont() const
{
    if (!titleSize) return textStyleFont(TextStyle::subheadline, QFont::DemiBold);
    return VornDocFonts::systemFont(*titleSize, QFont::DemiBold);
}

QFont VornSummaryStyle::bodyFont() const
{
    if (!bodySize) return VornDocTypography::body();
    return VornDocFonts::systemFont(*bodySize);
}

VornSummaryStyle VornSummaryStyle::resolve(VornDocReadingStyle reading)
{
    if (reading != VornDocReadingStyle::dorIdu) return {};
    // A 1.65 line rhythm over the body size, less the face's own 1.2, as doubles give it (just below 6.075).
    return {SummaryM::dorIduTitleSize, SummaryM::dorIduBodySize,
            SummaryM::dorIduBodySize * 1.65 - SummaryM::dorIduBodySize * 1.2, true};
}

} // namespace VornDocKit
