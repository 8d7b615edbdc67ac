#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

struct PresentationDetail;
struct PresentationImportant;
struct PresentationPage;

// Slide decks.
class PresentationsService {
public:
    virtual ~PresentationsService() = default;

    virtual QCoro::Task<PresentationPage> list(std::optional<QString> cursor, std::optional<QString> folderID, std::optional<QString> q, int limit) = 0;
    virtual QCoro::Task<PresentationDetail> get(QString id) = 0;
    virtual QCoro::Task<PresentationDetail> create(QString title, std::optional<QString> content, std::optional<QString> folderID) = 0;
    virtual QCoro::Task<PresentationDetail> save(QString id, std::optional<QString> title, std::optional<std::optional<QString>> folderID, std::optional<QString> content) = 0;
    virtual QCoro::Task<PresentationImportant> setImportant(QString id, bool important) = 0;

    // Shorter forms: they fill fixed values and call the full operation through the interface.
    QCoro::Task<PresentationPage> list();
    QCoro::Task<PresentationPage> list(std::optional<QString> cursor, std::optional<QString> folderID);
    // Moves the deck into a folder, or out of its folder with none.
    QCoro::Task<PresentationDetail> moveToFolder(QString id, std::optional<QString> folderID);
    // Saves title and content and leaves the folder as it is.
    QCoro::Task<PresentationDetail> save(QString id, std::optional<QString> title, std::optional<QString> content);
};

// Refuses every operation with status 404.
class UnavailablePresentationsService final : public PresentationsService {
public:
    using PresentationsService::list;
    using PresentationsService::save;
    QCoro::Task<PresentationPage> list(std::optional<QString> cursor, std::optional<QString> folderID, std::optional<QString> q, int limit) override;
    QCoro::Task<PresentationDetail> get(QString id) override;
    QCoro::Task<PresentationDetail> create(QString title, std::optional<QString> content, std::optional<QString> folderID) override;
    QCoro::Task<PresentationDetail> save(QString id, std::optional<QString> title, std::optional<std::optional<QString>> folderID, std::optional<QString> content) override;
    QCoro::Task<PresentationImportant> setImportant(QString id, bool important) override;
};

} // namespace VornAPIKit
