/*
 * Declares the folder and slide deck services of the in-memory platform. Both hold shared pointers
 * to a state and a credential store and keep no data of their own, so services given the same
 * state see each other's changes. The credentials serve the sign-in check and the state holds the
 * rows.
 */
#pragma once

#include "VornAPIKit/Services/FoldersService.h"
#include "VornAPIKit/Services/PresentationsService.h"

#include <memory>

namespace VornAPIKit {

// Forward declarations are enough here because the header holds these types only through shared
// pointers.
class CredentialStore;
class MemoryState;

// The folder tree of the in-memory platform. Every operation first asks for a signed-in user.
class MemoryFoldersService final : public FoldersService {
public:
    MemoryFoldersService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials)
        : state(std::move(state)), credentials(std::move(credentials))
    {
    }

    using FoldersService::create;
    using FoldersService::suggested;
    QCoro::Task<QList<Folder>> list() override;
    // The new folder as the tree shows it; an empty parent is the top level.
    QCoro::Task<Folder> create(QString name, std::optional<QString> parentID) override;
    // Throws a 404 "not_found" when no folder has the id; the name is trimmed before it is stored.
    QCoro::Task<> rename(QString id, QString name) override;
    // An empty parent id means the top level, as for create().
    QCoro::Task<> move(QString id, std::optional<QString> parentID) override;
    QCoro::Task<> delete_(QString id) override;
    // Throws a 404 "not_found" for an id that is not in the tree.
    QCoro::Task<QList<FolderCrumb>> crumbs(QString id) override;
    QCoro::Task<QList<Folder>> suggested(bool includeAgent) override;

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;
};

// The slide decks of the in-memory platform; decks are never deleted.
class MemoryPresentationsService final : public PresentationsService {
public:
    MemoryPresentationsService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials)
        : state(std::move(state)), credentials(std::move(credentials))
    {
    }

    using PresentationsService::list;
    using PresentationsService::save;
    // The limit is held to 1 to 50. The cursor is the nextCursor of the page before, used with the
    // same filters.
    QCoro::Task<PresentationPage> list(std::optional<QString> cursor, std::optional<QString> folderID,
                                       std::optional<QString> q, int limit) override;
    QCoro::Task<PresentationDetail> get(QString id) override;
    QCoro::Task<PresentationDetail> create(QString title, std::optional<QString> content,
                                           std::optional<QString> folderID) override;
    // An outer none for the folder means it was not given; an inner none is a given value of no
    // folder.
    QCoro::Task<PresentationDetail> save(QString id, std::optional<QString> title,
                                         std::optional<std::optional<QString>> folderID,
                                         std::optional<QString> content) override;
    QCoro::Task<PresentationImportant> setImportant(QString id, bool important) override;

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;
};

} // namespace VornAPIKit
