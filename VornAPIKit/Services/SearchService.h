/*
 * Declares workspace search as one asynchronous operation, with an implementation that refuses it.
 * SearchHit is only forward-declared, so code that reads the hits must include its model header
 * too.
 */
#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

struct SearchHit;

// Workspace search.
class SearchService {
public:
    virtual ~SearchService() = default;

    virtual QCoro::Task<QList<SearchHit>> search(QString query, std::optional<QString> types, std::optional<int> limit) = 0;
};

// Refuses every operation with status 404.
class UnavailableSearchService final : public SearchService {
public:
    QCoro::Task<QList<SearchHit>> search(QString query, std::optional<QString> types, std::optional<int> limit) override;
};

} // namespace VornAPIKit
