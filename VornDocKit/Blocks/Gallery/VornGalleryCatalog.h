#pragma once
// The gallery block's page in the component gallery: its entry, the sample pictures, four examples, four
// named states, parameters, metrics and three knobs. Every list is built once, on first use.
#include "VornDocKit/Blocks/Gallery/VornGallery.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct GalleryKnobProps {
    QList<VornGalleryItem> items;
    VornPerClassColumns columns;
    VornDocSizeClass sizeClass = VornDocSizeClass::mobile;
    friend bool operator==(const GalleryKnobProps&, const GalleryKnobProps&) = default;
};

inline constexpr double galleryExampleWidth = 460;

const QList<VornGalleryItem>& corpusGalleryItems();
// The host code naming the sample list, and a list of its first two pictures.
extern const QString corpusGalleryItemsCode;
extern const QString corpusGalleryPairCode;

const VornBlockEntry& gallery();
const QList<VornBlockExample>& galleryExamples();
const QList<VornBlockState>& galleryStates();
QList<VornBlockState::Value> galleryStateValues(const VornGalleryStyle& style);
const QList<VornBlockProp>& galleryProps();
const QList<VornBlockMetric>& galleryMetrics();
const VornBlockKnobs& galleryKnobs();
GalleryKnobProps galleryKnobProps(const VornBlockKnobValues& values);
QString galleryKnobItemsCode(const VornBlockKnobValues& values);
QString galleryKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
