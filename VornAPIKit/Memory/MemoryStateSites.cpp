#include "VornAPIKit/Memory/MemoryState.h"

#include "VornAPIKit/Core/VornError.h"

#include <algorithm>

namespace VornAPIKit {

namespace {

// The name in lower case with one "-" for every character that is neither a letter nor a number,
// in any script; dashes are neither merged nor trimmed, so the slug reads back to its name.
QString slugFromName(const QString &name)
{
    QString slug;
    for (const uint point : name.toLower().toUcs4()) {
        if (QChar::isLetterOrNumber(point))
            slug += QString::fromUcs4(reinterpret_cast<const char32_t *>(&point), 1);
        else
            slug += u'-';
    }
    return slug;
}

} // namespace

VornSite MemoryState::setSitePublished(const QString &id, bool published)
{
    return transact([&](Turn &turn) {
        QList<VornSite> &sites = turn.fields.seed.sites;
        const auto site = std::find_if(sites.begin(), sites.end(), [&](const VornSite &s) { return s.id == id; });
        if (site == sites.end())
            throw VornError::rejected(404, QStringLiteral("not_found"));
        if (published && site->pageCount <= 0)
            throw VornError::rejected(422, QStringLiteral("no_pages"));
        if (!site->publicSlug)
            site->publicSlug = slugFromName(site->name);
        site->published = published;
        return *site;
    });
}

} // namespace VornAPIKit
