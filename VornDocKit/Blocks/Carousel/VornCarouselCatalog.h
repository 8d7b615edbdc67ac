#pragma once
// The carousel's page in the component gallery: its entry, three examples, four named states, its
// parameter, metrics and two knobs, with the sample slide lists. Every list is built once, on first use.
#include "VornDocKit/Blocks/Carousel/VornCarousel.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct CarouselKnobProps {
    bool hasImages = false;
    bool hasTitles = false;
    // The sample slides with the titles, and the pictures with their alt texts, only where the knobs keep them.
    QList<VornCarouselSlide> slides() const;
    friend bool operator==(const CarouselKnobProps&, const CarouselKnobProps&) = default;
};

inline constexpr double carouselExampleWidth = 460;

const QList<VornCarouselSlide>& carouselSlides();
const QList<VornCarouselSlide>& carouselTextSlides();
const QList<VornCarouselSlide>& carouselRaggedSlides();

const VornBlockEntry& carousel();
const QList<VornBlockExample>& carouselExamples();
const QList<VornBlockState>& carouselStates();
QList<VornBlockState::Value> carouselStateValues(const VornCarouselStyle& style);
const QList<VornBlockProp>& carouselProps();
const QList<VornBlockMetric>& carouselMetrics();
const VornBlockKnobs& carouselKnobs();
CarouselKnobProps carouselKnobProps(const VornBlockKnobValues& values);
QString carouselKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
