#pragma once
// The `::footer` block as a document draws it: the copyright line as parsed, and every section link and
// social mark given an action that performs its href through the kit's one link rule.
#include "VornDocKit/Blocks/Footer/VornFooter.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <vector>

namespace VornDocKit {

class BlockRegistry;

class FooterBlockView : public VornFooter {
    Q_OBJECT
public:
    explicit FooterBlockView(const VorndocRender::block::Footer& footer, QWidget* parent = nullptr);

    static QList<VornFooterSectionModel> footerSections(const std::vector<VorndocRender::NativeFooterSection>& sections);
    static QList<VornSocialLink> socialLinks(const std::vector<VorndocRender::NativeSocialLink>& social);
    static Props propsOf(const VorndocRender::block::Footer& footer);
    // A re-parse that left the block as it was changes nothing drawn.
    void setInputs(const VorndocRender::block::Footer& footer);

    static void registerIn(BlockRegistry& registry);

private:
    VorndocRender::block::Footer native_;
};

} // namespace VornDocKit
