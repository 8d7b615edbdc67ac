#pragma once
// Pictures of every named state of a gallery entry, in both appearances (and, for the kinds with a
// reading look, in both reading styles), each at the entry's example width on its scheme's ground:
// test-output/vorndockit-<block>/<state>[-dorIdu]-light.png and -dark.png.
#include "KitDocumentWindow.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"

#include <QRegularExpression>
#include <QVBoxLayout>

#include <string>

// The host code a sample prints, compiled here against the kit's own types (unevaluated), so the text the
// gallery shows is a call that builds.
// (The inner parentheses keep a call such as VornBinding() an expression, not a function type.)
#define HOST_CODE(...) (static_cast<void>(sizeof((__VA_ARGS__))), QStringLiteral(#__VA_ARGS__))

// A state's values as "name=value" lines.
inline QStringList galleryValueLines(const QList<VornDocKit::VornBlockState::Value>& values)
{
    QStringList lines;
    for (const auto& value : values) lines << value.name + u'=' + value.value;
    return lines;
}

inline std::string pictureName(QString name)
{
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    return name.toStdString();
}

// One built view at `width` in a frame on its scheme's ground, both appearances: <folder>/<name>-light.png
// and -dark.png (a view that draws nothing leaves the frame's margins alone).
inline void grabFramedView(const VornDocKit::VornBlockViewBuilder& build, double width, const std::string& folder,
                           const std::string& name, VornDocKit::VornDocReadingStyle reading)
{
    QWidget frame;
    auto* column = new QVBoxLayout(&frame);
    column->setContentsMargins(12, 12, 12, 12);
    if (reading == VornDocKit::VornDocReadingStyle::dorIdu) VornDocKit::setVornDocReadingStyle(&frame, reading);
    column->addWidget(build(&frame));
    frame.setFixedWidth(static_cast<int>(width) + 24);
    frame.adjustSize();
    frame.show();
    Platform::ViewKit::Testing::settleEvents();
    // Prose wraps to the width: the frame takes the height its content needs there.
    const int height = frame.layout()->totalHeightForWidth(frame.width());
    if (height > 0) frame.setFixedHeight(height);
    else frame.adjustSize();
    Platform::ViewKit::Testing::settleEvents();
    grabOnSchemeGround(frame, folder, name);
}

inline void grabGalleryStates(const VornDocKit::VornBlockEntry& entry, double width, bool bothReadings)
{
    VornDocKit::VornDocFonts::registerBundledFonts();
    const std::string folder = "vorndockit-" + entry.block.toStdString();
    for (const VornDocKit::VornBlockState& state : entry.states) {
        for (const auto reading : {VornDocKit::VornDocReadingStyle::standard, VornDocKit::VornDocReadingStyle::dorIdu}) {
            if (reading == VornDocKit::VornDocReadingStyle::dorIdu && !bothReadings) continue;
            const std::string suffix = reading == VornDocKit::VornDocReadingStyle::dorIdu ? "-dorIdu" : "";
            grabFramedView(state.view, width, folder, pictureName(state.name) + suffix, reading);
        }
    }
}

// Every state (see above), every example and the knob panel's view at its defaults.
inline void grabGalleryPictures(const VornDocKit::VornBlockEntry& entry, double width, bool bothReadings)
{
    grabGalleryStates(entry, width, bothReadings);
    const std::string folder = "vorndockit-" + entry.block.toStdString();
    for (const VornDocKit::VornBlockExample& example : entry.examples)
        grabFramedView(example.view, example.width.value_or(width), folder, "example-" + pictureName(example.title),
                       VornDocKit::VornDocReadingStyle::standard);
    if (!entry.knobs) return;
    const VornDocKit::VornBlockKnobValues defaults = VornDocKit::VornBlockKnobValues::defaults(entry.knobs->knobs);
    const auto view = entry.knobs->view;
    grabFramedView([view, defaults](QWidget* parent) { return view(defaults, parent); }, width, folder, "knobs-default",
                   VornDocKit::VornDocReadingStyle::standard);
}
