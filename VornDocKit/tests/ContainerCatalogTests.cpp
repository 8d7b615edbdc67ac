#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Section/VornSectionCatalog.h"

#include <QTest>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

TEST(ContainerCatalog, SectionStatesKnobsAndPrintedCalls)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::section();
    const QStringList head{"true", "A section", "—", "false", "false"};
    QList<QPair<QString, QStringList>> rows;
    for (const char* word : {"default", "muted", "dark", "accent", "warning", "danger", "success", "none"})
        rows.append({QStringLiteral("bg=") + word, QStringList{word} + head});
    rows.append({"an unknown word is the default", QStringList{"default"} + head});
    rows.append({"empty — a head over nothing", {"muted", "true", "Nothing under here", "—", "false", "true"}});
    rows.append({"at the depth cap", {"muted", "true", "A section", "—", "true", "false"}});
    expectStateTable(entry, {"background", "hasHead", "headline", "subtitle", "isCapped", "isEmpty"}, rows);
    EXPECT_EQ(entry.codeUsage,
              HOST_CODE(VornSection({.bg = "muted", .headline = "A section", .subtitle = "with a subtitle"}, VornBlockCatalog::sectionChildren())));
    EXPECT_EQ(entry.examples[1].code, HOST_CODE(VornSection({}, VornBlockCatalog::sectionChildren())));
    EXPECT_EQ(Catalog::sectionKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    EXPECT_EQ(Catalog::sectionKnobCode({{{"head", false}, {"at the cap", true}}, {{"bg", "dark"}}}),
              HOST_CODE(VornSection({.bg = "dark", .isCapped = true}, VornBlockCatalog::sectionChildren())));
    EXPECT_EQ(Catalog::sectionCappedStyle(), (VornSectionStyle{VornSectionBackground::muted, "A section", std::nullopt, true, true, false}));
    EXPECT_EQ(metricWords(entry), (QStringList{"spacing=12 pt", "padding=14 pt", "cornerRadius=10 pt", "capPaddingVertical=12 pt",
                                               "maxDepth=20 "}));
    grabGalleryPictures(entry, Catalog::sectionExampleWidth, false);
}

} // namespace
