#pragma once
// The `::domains` block as a document draws it: each parsed entry's domain and description, untouched.
#include "VornDocKit/Blocks/Domains/VornDomains.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class DomainsBlockView : public VornDomains {
    Q_OBJECT
public:
    explicit DomainsBlockView(VornDomains::Props props, QWidget* parent = nullptr);

    static VornDomainEntry entry(const VorndocRender::NativeDomainEntry& entry) { return {entry.domain, entry.description}; }
    static QList<VornDomainEntry> entries(const std::vector<VorndocRender::NativeDomainEntry>& entries)
    {
        QList<VornDomainEntry> mapped;
        mapped.reserve(qsizetype(entries.size()));
        for (const auto& one : entries) mapped.append(entry(one));
        return mapped;
    }
    static VornDomains::Props props(const VorndocRender::block::Domains& payload) { return {entries(payload.entries)}; }

    void setInputs(VornDomains::Props props) { setProps(std::move(props)); }
    // The block view is its card: one widget per block.
    VornDomains* card() { return this; }

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
