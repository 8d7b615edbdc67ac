/*
 * Answers a search with a task that fails with 404, without reading the query, types or limit.
 */
#include "VornAPIKit/Services/SearchService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/MessageRecords.h"

namespace VornAPIKit {

QCoro::Task<QList<SearchHit>> UnavailableSearchService::search(QString, std::optional<QString>, std::optional<int>)
{
    return refuse<QList<SearchHit>>(notFound());
}

} // namespace VornAPIKit
