#pragma once
// The `::app` block as a document draws it: the facts and body handed to the band unchanged, and the
// manifest's child blocks drawn through the dispatcher one level deeper, like every container's, so the
// dispatcher's level cap stops a manifest nested in itself however it was built.
#include "VornDocKit/Blocks/App/VornAppManifest.h"
#include "VornDocKit/Renderer/BlockChildList.h"

namespace VornDocKit {

class AppBlockView : public VornAppManifest {
    Q_OBJECT
public:
    AppBlockView(const VorndocRender::block::App& app, const VornDocEnvironment& environment,
                 const BlockRegistry& registry = BlockRegistry::shared(), QWidget* parent = nullptr);

    static Props props(const VorndocRender::block::App& app)
    {
        return {app.name, app.binary, app.region, app.port, app.platform, app.auth, app.content};
    }
    void setInputs(const VorndocRender::block::App& app, const VornDocEnvironment& environment);
    const BlockChildList& children() const { return list_; }

    static void registerIn(BlockRegistry& registry);

private:
    // Brings the children in line with the payload's; whether their number changed.
    bool syncChildren(const VorndocRender::block::App& app, const VornDocEnvironment& environment);

    BlockChildList list_;
};

} // namespace VornDocKit
