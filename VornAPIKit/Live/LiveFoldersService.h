/*
 * Declares two HTTP services built the same way: each keeps a shared client and a fixed prefix,
 * and forms the address of a single item with its static path method. Each operation hands back a
 * QCoro task, whose result or error arrives when it is awaited.
 */
#pragma once

#include "VornAPIKit/Services/FoldersService.h"
#include "VornAPIKit/Services/PresentationsService.h"

#include <memory>

namespace VornAPIKit {

// A forward declaration is enough, because a shared_ptr member can be declared, copied and
// destroyed while the class is still incomplete.
class VornHTTPClient;

// The doc folder tree over HTTP. Names are checked before anything is sent; a creation reads the
// list back for the whole record.
class LiveFoldersService final : public FoldersService {
public:
    // Has no trailing slash: listing and creating use this address as it stands, and path adds the
    // slash before an id.
    static inline const QString prefix = QStringLiteral("/api/docs/folders");

    explicit LiveFoldersService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    using FoldersService::create;
    using FoldersService::suggested;
    // The using declarations above are needed because a name declared in this class hides the
    // base's overloads of that name.
    QCoro::Task<QList<Folder>> list() override;
    QCoro::Task<Folder> create(QString name, std::optional<QString> parentID) override;
    QCoro::Task<Folder> create(QString name, std::optional<QString> parentID, std::optional<QString> icon) override;
    QCoro::Task<> rename(QString id, QString name) override;
    // Without a parentID the request carries a null parent, not an omitted one.
    QCoro::Task<> move(QString id, std::optional<QString> parentID) override;
    QCoro::Task<> delete_(QString id) override;
    QCoro::Task<QList<FolderCrumb>> crumbs(QString id) override;
    QCoro::Task<QList<Folder>> suggested(bool includeAgent) override;

    // "/api/docs/folders/", the encoded id, then the suffix.
    static QString path(const QString &id, const QString &suffix = {});

    std::shared_ptr<VornHTTPClient> client;
};

// Slide decks over HTTP; titles and contents are checked before anything is sent.
class LivePresentationsService final : public PresentationsService {
public:
    static inline const QString prefix = QStringLiteral("/api/presentations");

    explicit LivePresentationsService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    using PresentationsService::list;
    using PresentationsService::save;
    QCoro::Task<PresentationPage> list(std::optional<QString> cursor, std::optional<QString> folderID,
                                       std::optional<QString> q, int limit) override;
    QCoro::Task<PresentationDetail> get(QString id) override;
    QCoro::Task<PresentationDetail> create(QString title, std::optional<QString> content,
                                           std::optional<QString> folderID) override;
    // An empty outer folderID leaves the folder out of the request; an empty inner one sends null.
    QCoro::Task<PresentationDetail> save(QString id, std::optional<QString> title,
                                         std::optional<std::optional<QString>> folderID,
                                         std::optional<QString> content) override;
    QCoro::Task<PresentationImportant> setImportant(QString id, bool important) override;

    static QString path(const QString &id, const QString &suffix = {});

    std::shared_ptr<VornHTTPClient> client;
};

} // namespace VornAPIKit
