#pragma once
// The `::app-env` block as a document draws it: each parsed variable's name, description and required
// mark, untouched.
#include "VornDocKit/Blocks/AppEnv/VornAppEnv.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class AppEnvBlockView : public VornAppEnv {
    Q_OBJECT
public:
    explicit AppEnvBlockView(VornAppEnv::Props props, QWidget* parent = nullptr);

    static VornAppEnvVar variable(const VorndocRender::NativeEnvVar& var) { return {var.name, var.description, var.required}; }
    static QList<VornAppEnvVar> vars(const std::vector<VorndocRender::NativeEnvVar>& vars)
    {
        QList<VornAppEnvVar> mapped;
        mapped.reserve(qsizetype(vars.size()));
        for (const auto& one : vars) mapped.append(variable(one));
        return mapped;
    }
    static VornAppEnv::Props props(const VorndocRender::block::AppEnv& payload) { return {vars(payload.vars)}; }

    void setInputs(VornAppEnv::Props props) { setProps(std::move(props)); }
    // The block view is its card: one widget per block.
    VornAppEnv* card() { return this; }

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
