/*
 * Lets a test see which virtual operation a service call ended in, and with which arguments. An
 * override hands its own name and its arguments, in parameter order, to the log of its object and
 * then returns an answer made for its result type. No override stores anything beyond that line,
 * so a getter called after a setter does not give back what was set. Logs belong to single objects
 * and do not show the order of calls across two fakes. RecordingDeliveryService departs from the
 * pattern: it notes one operation only and answers it with a page the test prepares.
 */
#pragma once

// Services that note every call of their required operations as a line of text and answer empty
// values, so the defaults and the shorter forms of the protocols can be watched.

#include "CallLog.h"

#include "VornAPIKit/Core/Multipart.h"
#include "VornAPIKit/Models/AccountRecords.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/CodeRecords.h"
#include "VornAPIKit/Models/DeviceListing.h"
#include "VornAPIKit/Models/DeviceRecords.h"
#include "VornAPIKit/Models/DocRecords.h"
#include "VornAPIKit/Models/FileUploadPlan.h"
#include "VornAPIKit/Models/MessageRecords.h"
#include "VornAPIKit/Models/Permissions.h"
#include "VornAPIKit/Models/StoredFile.h"
#include "VornAPIKit/Models/TaskRecords.h"
#include "VornAPIKit/Services/AccountService.h"
#include "VornAPIKit/Services/AppsService.h"
#include "VornAPIKit/Services/DeliveryService.h"
#include "VornAPIKit/Services/DevicesService.h"
#include "VornAPIKit/Services/DocsService.h"
#include "VornAPIKit/Services/DomainsService.h"
#include "VornAPIKit/Services/EmailService.h"
#include "VornAPIKit/Services/FilesService.h"
#include "VornAPIKit/Services/FoldersService.h"
#include "VornAPIKit/Services/HandoffsService.h"
#include "VornAPIKit/Services/PermissionsService.h"
#include "VornAPIKit/Services/PresentationsService.h"
#include "VornAPIKit/Services/ReposService.h"
#include "VornAPIKit/Services/TasksService.h"
#include "VornAPIKit/Services/WorkspacesService.h"

namespace VornAPIKit::Test {

// The override keyword ties these signatures to AccountService: if a parameter type changes there,
// this class stops compiling instead of quietly adding an unrelated method. A new pure virtual
// operation in the base makes the fake abstract until it gets an override here.
class RecordingAccountService : public AccountService {
public:
    // Public so that a test can read it after the calls. No method of the class clears it, so
    // lines pile up for as long as the object lives; use a fresh fake where a test expects exact
    // contents.
    CallLog log;
    // A plain function that returns a task, not a coroutine, since it has no co_return or
    // co_await. The line is therefore in the log as soon as the call is made, even if the caller
    // never awaits the task.
    QCoro::Task<AccountProfile> profile() override
    {
        log.note("profile");
        return answer<AccountProfile>();
    }
    QCoro::Task<ThemePreference> themePreference() override
    {
        log.note("themePreference");
        return answer<ThemePreference>();
    }
    // QCoro::Task<> means QCoro::Task<void>, so the matching answer is answer<void>(). The
    // preference comes in as a QString, while themePreference above answers with a
    // ThemePreference; the text is noted without any check against that type.
    QCoro::Task<> setTheme(QString preference) override
    {
        log.note("setTheme", preference);
        return answer<void>();
    }
    // Both values are optional strings in a row, so swapping them at a call site still compiles.
    // The order in the log, username before displayName, is what shows such a mix-up.
    QCoro::Task<> updateProfile(std::optional<QString> username, std::optional<QString> displayName) override
    {
        log.note("updateProfile", username, displayName);
        return answer<void>();
    }
    QCoro::Task<QList<SupportRequest>> submitSupport(QString subject, QString category, QString message) override
    {
        log.note("submitSupport", subject, category, message);
        return answer<QList<SupportRequest>>();
    }
};

// A name declared in this class hides every base overload of the same name. If DocsService offers
// shorter forms of list or create, a test reaches them through a DocsService reference and not
// through a variable of this type; the virtual call still lands here and is noted.
class RecordingDocsService : public DocsService {
public:
    CallLog log;
    // No override here repeats a default argument, so a call through the fake's own type must
    // spell out all three values. A limit filled in by a shorter form shows up as the last value
    // of the line.
    QCoro::Task<DocPage> list(std::optional<QString> cursor, std::optional<QString> docType, int limit) override
    {
        log.note("list", cursor, docType, limit);
        return answer<DocPage>();
    }
    QCoro::Task<DocDetail> get(QString id) override
    {
        log.note("get", id);
        return answer<DocDetail>();
    }
    QCoro::Task<DocDetail> create(QString title, QString content) override
    {
        log.note("create", title, content);
        return answer<DocDetail>();
    }
    // An absent title or content is handed to the log as an absent optional, which is not the same
    // as an empty string. Keep the parameters optional down to the note call, or a test can no
    // longer tell "not given" from "given as empty".
    QCoro::Task<DocDetail> save(QString id, std::optional<QString> title, std::optional<QString> content) override
    {
        log.note("save", id, title, content);
        return answer<DocDetail>();
    }
    QCoro::Task<> archive(QString id) override
    {
        log.note("archive", id);
        return answer<void>();
    }
    QCoro::Task<> trash(QString id) override
    {
        log.note("trash", id);
        return answer<void>();
    }
    QCoro::Task<> untrash(QString id) override
    {
        log.note("untrash", id);
        return answer<void>();
    }
    QCoro::Task<RawDownload> download(QString id) override
    {
        log.note("download", id);
        return answer<RawDownload>();
    }
    // Has a name of its own, so its line cannot be mistaken for one from list, though both end in
    // a limit.
    QCoro::Task<QList<WorkspaceDocs>> listAllWorkspaces(int limit) override
    {
        log.note("listAllWorkspaces", limit);
        return answer<QList<WorkspaceDocs>>();
    }
    QCoro::Task<QList<DocHistoryEntry>> history(QString id) override
    {
        log.note("history", id);
        return answer<QList<DocHistoryEntry>>();
    }
    // from and to are both int and sit side by side, so the compiler accepts them in either order.
    // A call diff("d", 3, 5) hands 3 and then 5 to the log, and a reversed pair shows as 5 and
    // then 3.
    QCoro::Task<DocDiff> diff(QString id, int from, int to) override
    {
        log.note("diff", id, from, to);
        return answer<DocDiff>();
    }
    QCoro::Task<DocShare> share(QString id, QString scope) override
    {
        log.note("share", id, scope);
        return answer<DocShare>();
    }
    QCoro::Task<DocShareTargets> shareTargets(QString id) override
    {
        log.note("shareTargets", id);
        return answer<DocShareTargets>();
    }
    QCoro::Task<RawDownload> exportPDF(QString id) override
    {
        log.note("exportPDF", id);
        return answer<RawDownload>();
    }
    // move and copy take the same two strings, but only copy has a result to give. The name at the
    // start of the line is what separates them in the log.
    QCoro::Task<> move(QString id, QString teamId) override
    {
        log.note("move", id, teamId);
        return answer<void>();
    }
    QCoro::Task<DocCopy> copy(QString id, QString teamId) override
    {
        log.note("copy", id, teamId);
        return answer<DocCopy>();
    }
};

// Shares the operation names list, create and move with other fakes in this header. The log line
// carries the method name and not the class, so it only makes sense together with the object whose
// log is read.
class RecordingFoldersService : public FoldersService {
public:
    CallLog log;
    QCoro::Task<QList<Folder>> list() override
    {
        log.note("list");
        return answer<QList<Folder>>();
    }
    QCoro::Task<Folder> create(QString name, std::optional<QString> parentID) override
    {
        log.note("create", name, parentID);
        return answer<Folder>();
    }
    QCoro::Task<> rename(QString id, QString name) override
    {
        log.note("rename", id, name);
        return answer<void>();
    }
    // parentID may be absent here as it may in create, and the absence is passed on to the log as
    // it is. In rename above, the second value is a required string.
    QCoro::Task<> move(QString id, std::optional<QString> parentID) override
    {
        log.note("move", id, parentID);
        return answer<void>();
    }
    // The underscore is there because delete is a C++ keyword. The noted name carries it too, so
    // an expected line has to say "delete_" and not "delete".
    QCoro::Task<> delete_(QString id) override
    {
        log.note("delete_", id);
        return answer<void>();
    }
    QCoro::Task<QList<FolderCrumb>> crumbs(QString id) override
    {
        log.note("crumbs", id);
        return answer<QList<FolderCrumb>>();
    }
    QCoro::Task<QList<Folder>> suggested(bool includeAgent) override
    {
        log.note("suggested", includeAgent);
        return answer<QList<Folder>>();
    }
};

class RecordingPresentationsService : public PresentationsService {
public:
    CallLog log;
    QCoro::Task<PresentationPage> list(std::optional<QString> cursor, std::optional<QString> folderID, std::optional<QString> q, int limit) override
    {
        log.note("list", cursor, folderID, q, limit);
        return answer<PresentationPage>();
    }
    QCoro::Task<PresentationDetail> get(QString id) override
    {
        log.note("get", id);
        return answer<PresentationDetail>();
    }
    // The order here is title, content, folderID, while save below takes folderID before content.
    // Both are optional strings in create, so copying the order of one method to the other
    // compiles and puts the text in the wrong place.
    QCoro::Task<PresentationDetail> create(QString title, std::optional<QString> content, std::optional<QString> folderID) override
    {
        log.note("create", title, content, folderID);
        return answer<PresentationDetail>();
    }
    // The nested optional gives folderID three states. Passing std::nullopt leaves the outer one
    // empty, passing std::optional<QString>() fills the outer one with an empty inner one, and
    // passing a QString fills both. The value goes to the log without being flattened, because
    // flattening would make the first two states look the same.
    QCoro::Task<PresentationDetail> save(QString id, std::optional<QString> title, std::optional<std::optional<QString>> folderID, std::optional<QString> content) override
    {
        log.note("save", id, title, folderID, content);
        return answer<PresentationDetail>();
    }
    // The flag is only noted. The PresentationImportant that comes back is made without looking at
    // id or important, so a test must not expect it to mirror the call.
    QCoro::Task<PresentationImportant> setImportant(QString id, bool important) override
    {
        log.note("setImportant", id, important);
        return answer<PresentationImportant>();
    }
};

class RecordingTasksService : public TasksService {
public:
    CallLog log;
    // All five filters are optional, the two page numbers included, so the log can tell a call
    // that left pageSize out from one that chose a number. In the list operations of docs and
    // presentations the limit is a plain int and has a value in every call.
    QCoro::Task<TaskPage> list(std::optional<QString> assignee, std::optional<QString> stage, std::optional<QString> view, std::optional<int> page, std::optional<int> pageSize) override
    {
        log.note("list", assignee, stage, view, page, pageSize);
        return answer<TaskPage>();
    }
    QCoro::Task<VornTask> get(QString id) override
    {
        log.note("get", id);
        return answer<VornTask>();
    }
    // Answers with a bare QString and not with a VornTask like get and update. The string does not
    // name any task that the fake would know later, since no task is kept.
    QCoro::Task<QString> create(QString name, std::optional<QString> description, std::optional<QString> priority, std::optional<QString> taskType, std::optional<QString> remindAt) override
    {
        log.note("create", name, description, priority, taskType, remindAt);
        return answer<QString>();
    }
    QCoro::Task<> setStatus(QString id, QString status) override
    {
        log.note("setStatus", id, status);
        return answer<void>();
    }
    QCoro::Task<> setPriority(QString id, QString priority) override
    {
        log.note("setPriority", id, priority);
        return answer<void>();
    }
    // Assigning through this method and through update below leave different lines, "assign" and
    // "update". A test that expects one of them therefore also pins down which operation the code
    // under test went through.
    QCoro::Task<> assign(QString id, QString assignee) override
    {
        log.note("assign", id, assignee);
        return answer<void>();
    }
    QCoro::Task<> comment(QString id, QString body) override
    {
        log.note("comment", id, body);
        return answer<void>();
    }
    QCoro::Task<QList<TaskComment>> comments(QString id) override
    {
        log.note("comments", id);
        return answer<QList<TaskComment>>();
    }
    QCoro::Task<QList<TaskRun>> runs(QString id) override
    {
        log.note("runs", id);
        return answer<QList<TaskRun>>();
    }
    // Three strings in a row identify the run and the door within the task. The compiler cannot
    // catch a wrong order, so the noted order id, runId, doorId is the check.
    QCoro::Task<TaskRunDoorConfirmation> confirmDoor(QString id, QString runId, QString doorId) override
    {
        log.note("confirmDoor", id, runId, doorId);
        return answer<TaskRunDoorConfirmation>();
    }
    QCoro::Task<VornTask> update(QString id, std::optional<QString> assignee, std::optional<QString> remindAt) override
    {
        log.note("update", id, assignee, remindAt);
        return answer<VornTask>();
    }
};

// preview and accept have the same parameters and the same result type, so in a test the noted
// method name is the only thing that shows whether a transfer was merely looked at or really
// accepted.
class RecordingHandoffsService : public HandoffsService {
public:
    CallLog log;
    QCoro::Task<HandoffPreview> byToken(QString token) override
    {
        log.note("byToken", token);
        return answer<HandoffPreview>();
    }
    QCoro::Task<TransferReport> preview(QString token, QString to, std::optional<QString> newName) override
    {
        log.note("preview", token, to, newName);
        return answer<TransferReport>();
    }
    QCoro::Task<TransferReport> accept(QString token, QString to, std::optional<QString> newName) override
    {
        log.note("accept", token, to, newName);
        return answer<TransferReport>();
    }
    // Returns a HandoffOffer, unlike byToken, which takes the same single token but returns a
    // HandoffPreview.
    QCoro::Task<HandoffOffer> decline(QString token) override
    {
        log.note("decline", token);
        return answer<HandoffOffer>();
    }
};

class RecordingAppsService : public AppsService {
public:
    CallLog log;
    // order is a required AppListOrder, so the log call has to be able to write that type as text.
    // The same holds for every enum or record type passed to note in this header: a new parameter
    // type needs support in CallLog.
    QCoro::Task<QList<VornApp>> list(AppListOrder order) override
    {
        log.note("list", order);
        return answer<QList<VornApp>>();
    }
    QCoro::Task<VornApp> get(QString id) override
    {
        log.note("get", id);
        return answer<VornApp>();
    }
    // ref is optional but path is not. RecordingReposService::tree takes the same parameters and
    // gives the same result type, yet notes itself as "tree", so expected lines cannot be shared
    // between the two.
    QCoro::Task<CodeTree> codeTree(QString id, std::optional<QString> ref, QString path) override
    {
        log.note("codeTree", id, ref, path);
        return answer<CodeTree>();
    }
    QCoro::Task<CodeBlob> codeBlob(QString id, std::optional<QString> ref, QString path) override
    {
        log.note("codeBlob", id, ref, path);
        return answer<CodeBlob>();
    }
    QCoro::Task<CodeSummary> codeSummary(QString id) override
    {
        log.note("codeSummary", id);
        return answer<CodeSummary>();
    }
    QCoro::Task<QList<AppPR>> prs(QString id, std::optional<AppPRState> state) override
    {
        log.note("prs", id, state);
        return answer<QList<AppPR>>();
    }
    QCoro::Task<CodeBranch> createBranch(QString id, QString name, std::optional<QString> from) override
    {
        log.note("createBranch", id, name, from);
        return answer<CodeBranch>();
    }
    // The file list goes to the log as one argument after the message, whatever its length. A
    // commit of three files is still a single note call.
    QCoro::Task<CodeCommit> commit(QString id, QString branch, QString message, QList<CodeCommitFile> files) override
    {
        log.note("commit", id, branch, message, files);
        return answer<CodeCommit>();
    }
    QCoro::Task<VornApp> setVisibility(QString id, QString visibility) override
    {
        log.note("setVisibility", id, visibility);
        return answer<VornApp>();
    }
};

class RecordingFilesService : public FilesService {
public:
    CallLog log;
    // Both list overloads note the name "list", and only the arguments tell them apart: this one
    // hands over none, the next one two. Neither calls the other, so one call leaves one line.
    QCoro::Task<QList<StoredFile>> list() override
    {
        log.note("list");
        return answer<QList<StoredFile>>();
    }
    QCoro::Task<QList<StoredFile>> list(std::optional<QString> category, std::optional<FileState> state) override
    {
        log.note("list", category, state);
        return answer<QList<StoredFile>>();
    }
    QCoro::Task<StoredFile> get(QString id) override
    {
        log.note("get", id);
        return answer<StoredFile>();
    }
    // The bytes come last here, while RecordingWorkspacesService::setImage takes them before the
    // file name. The overload below notes the same name "upload" but begins with a URL.
    QCoro::Task<StoredFile> upload(QString filename, QString contentType, QByteArray data) override
    {
        log.note("upload", filename, contentType, data);
        return answer<StoredFile>();
    }
    // The file behind the URL is not opened here, so a test can pass a path that does not exist.
    // The progress handler is handed to the log as an argument, and this method does not report
    // any progress to it.
    QCoro::Task<StoredFile> upload(QUrl fileURL, std::optional<QString> filename, std::optional<QString> contentType, FileUploadProgressHandler onProgress) override
    {
        log.note("upload", fileURL, filename, contentType, onProgress);
        return answer<StoredFile>();
    }
    QCoro::Task<> delete_(QString id) override
    {
        log.note("delete_", id);
        return answer<void>();
    }
    // The plan that comes back is not derived from the request. A test that needs a plan with real
    // parts has to build it itself and pass those parts to uploadPart.
    QCoro::Task<FileUploadPlan> openUpload(FileUploadRequest request) override
    {
        log.note("openUpload", request);
        return answer<FileUploadPlan>();
    }
    QCoro::Task<> uploadPart(FileUploadPart part, QByteArray data) override
    {
        log.note("uploadPart", part, data);
        return answer<void>();
    }
    QCoro::Task<StoredFile> completeUpload(QString id) override
    {
        log.note("completeUpload", id);
        return answer<StoredFile>();
    }
    QCoro::Task<> abortUpload(QString id) override
    {
        log.note("abortUpload", id);
        return answer<void>();
    }
    // Noted as one call of its own. This override does not go through openUpload, uploadPart or
    // completeUpload, so no lines for the single steps follow it.
    QCoro::Task<StoredFile> uploadInParts(QUrl fileURL, FileUploadRequest request, FileUploadProgressHandler onProgress) override
    {
        log.note("uploadInParts", fileURL, request, onProgress);
        return answer<StoredFile>();
    }
    QCoro::Task<FilesListing> listing(std::optional<QString> folder, std::optional<QString> category, std::optional<FileState> state) override
    {
        log.note("listing", folder, category, state);
        return answer<FilesListing>();
    }
    // Differs from listing above in that the folder is a required string. It has its own name in
    // the log, which shows whether a folder was looked up this way or through the optional first
    // argument of listing.
    QCoro::Task<FilesListing> listingByFolderID(QString folderID, std::optional<QString> category, std::optional<FileState> state) override
    {
        log.note("listingByFolderID", folderID, category, state);
        return answer<FilesListing>();
    }
};

class RecordingWorkspacesService : public WorkspacesService {
public:
    CallLog log;
    QCoro::Task<QList<Workspace>> list() override
    {
        log.note("list");
        return answer<QList<Workspace>>();
    }
    QCoro::Task<WorkspaceDetail> get(QString id) override
    {
        log.note("get", id);
        return answer<WorkspaceDetail>();
    }
    QCoro::Task<WorkspaceDetail> create(QString name, std::optional<QString> color) override
    {
        log.note("create", name, color);
        return answer<WorkspaceDetail>();
    }
    QCoro::Task<WorkspaceDetail> update(QString id, std::optional<QString> name, std::optional<QString> color, std::optional<QString> description) override
    {
        log.note("update", id, name, color, description);
        return answer<WorkspaceDetail>();
    }
    QCoro::Task<WorkspaceImage> setImage(QString id, QByteArray data, QString filename, QString mimeType) override
    {
        log.note("setImage", id, data, filename, mimeType);
        return answer<WorkspaceImage>();
    }
    QCoro::Task<WorkspaceImage> removeImage(QString id) override
    {
        log.note("removeImage", id);
        return answer<WorkspaceImage>();
    }
    QCoro::Task<WorkspaceProfile> profile(QString id) override
    {
        log.note("profile", id);
        return answer<WorkspaceProfile>();
    }
    // The parameter hides the method profile inside the body, so the log call sees the record and
    // not the function. The given record goes to the log only; the answer is a separate
    // WorkspaceProfile.
    QCoro::Task<WorkspaceProfile> setProfile(QString id, WorkspaceProfile profile) override
    {
        log.note("setProfile", id, profile);
        return answer<WorkspaceProfile>();
    }
    QCoro::Task<WorkspaceDeleted> delete_(QString id) override
    {
        log.note("delete_", id);
        return answer<WorkspaceDeleted>();
    }
    QCoro::Task<WorkspaceLeft> leave(QString id) override
    {
        log.note("leave", id);
        return answer<WorkspaceLeft>();
    }
    QCoro::Task<WorkspaceTransfer> transfer(QString id, QString to) override
    {
        log.note("transfer", id, to);
        return answer<WorkspaceTransfer>();
    }
    QCoro::Task<QList<WorkspaceMember>> members(QString id) override
    {
        log.note("members", id);
        return answer<QList<WorkspaceMember>>();
    }
    // The user comes before the role, and all three values are strings. In invite below, the
    // middle string is an e-mail address instead of a user id.
    QCoro::Task<WorkspaceMember> setRole(QString id, QString userId, QString role) override
    {
        log.note("setRole", id, userId, role);
        return answer<WorkspaceMember>();
    }
    QCoro::Task<> removeMember(QString id, QString userId) override
    {
        log.note("removeMember", id, userId);
        return answer<void>();
    }
    QCoro::Task<QList<WorkspaceInvite>> invites(QString id) override
    {
        log.note("invites", id);
        return answer<QList<WorkspaceInvite>>();
    }
    QCoro::Task<WorkspaceInvite> invite(QString id, QString email, QString role) override
    {
        log.note("invite", id, email, role);
        return answer<WorkspaceInvite>();
    }
    QCoro::Task<> revokeInvite(QString id, QString inviteId) override
    {
        log.note("revokeInvite", id, inviteId);
        return answer<void>();
    }
    QCoro::Task<WorkspaceInvite> resendInvite(QString id, QString inviteId) override
    {
        log.note("resendInvite", id, inviteId);
        return answer<WorkspaceInvite>();
    }
    QCoro::Task<InvitePreview> inviteByToken(QString token) override
    {
        log.note("inviteByToken", token);
        return answer<InvitePreview>();
    }
    QCoro::Task<Workspace> acceptInvite(QString token) override
    {
        log.note("acceptInvite", token);
        return answer<Workspace>();
    }
    // Returns a QUrl directly and not a task, so callers do not await it. The braces make a
    // default-constructed QUrl, for which isEmpty() is true and isValid() is false.
    QUrl exportURL(QString id) override
    {
        log.note("exportURL", id);
        return {};
    }
};

// Answers its commit log with `page`; every other operation with empty values.
class RecordingDeliveryService : public DeliveryService {
public:
    using DeliveryService::commits;
    // Only commits writes here. Calls of diff, merge, review and the others leave no trace, so an
    // empty log does not prove that the service was left alone. The using line above keeps other
    // commits overloads of the base callable on this type, which the override would otherwise
    // hide.
    CallLog log;
    // Set this before commits is called. It stays in place afterwards, so repeated calls get the
    // same page until the test assigns another.
    CodeCommitPage page;
    // The one coroutine among these fakes. A QCoro::Task starts running at the call, so the line
    // is noted and the page copied before the caller gets the task; changing page later does not
    // alter that answer. co_return copies because page is a member and not a local variable. A
    // parameter also named page would hide the member, and co_return would then pick the int.
    QCoro::Task<CodeCommitPage> commits(QString app, std::optional<QString> ref, int number) override
    {
        log.note("commits", app, ref, number);
        co_return page;
    }
    // The parameters have no names because nothing reads them, which also avoids warnings about
    // unused parameters. To have one of these operations watched, give its parameters names and
    // add a note call as in commits.
    QCoro::Task<CodeDiff> diff(QString, std::optional<QString>, QString) override { return answer<CodeDiff>(); }
    QCoro::Task<CodeCommit> commit(QString, QString, QString, QList<CodeCommitFile>, QList<QString>, std::optional<QString>) override
    {
        return answer<CodeCommit>();
    }
    QCoro::Task<OpenedPR> openPR(QString, QString, QString, std::optional<QString>) override { return answer<OpenedPR>(); }
    QCoro::Task<MergeOutcome> merge(QString, QString, QString, std::optional<int>) override { return answer<MergeOutcome>(); }
    QCoro::Task<QList<PRReview>> reviews(QString, int, std::optional<QString>) override { return answer<QList<PRReview>>(); }
    QCoro::Task<PRReview> review(QString, int, PRReviewVerdict, QString, std::optional<QString>) override
    {
        return answer<PRReview>();
    }
    QCoro::Task<PRChecks> checks(QString, int, std::optional<QString>) override { return answer<PRChecks>(); }
    QCoro::Task<BranchRule> branchRule(QString, QString) override { return answer<BranchRule>(); }
};

// Unlike RecordingDeliveryService, this class notes its commits call and answers it with an empty
// page that a test cannot choose.
class RecordingReposService : public ReposService {
public:
    CallLog log;
    QCoro::Task<QList<Repo>> list() override
    {
        log.note("list");
        return answer<QList<Repo>>();
    }
    QCoro::Task<RepoDetail> get(QString id) override
    {
        log.note("get", id);
        return answer<RepoDetail>();
    }
    QCoro::Task<Repo> create(QString name, std::optional<QString> provider, std::optional<QString> githubFullName) override
    {
        log.note("create", name, provider, githubFullName);
        return answer<Repo>();
    }
    QCoro::Task<Repo> link(QString fullName, std::optional<QString> appId) override
    {
        log.note("link", fullName, appId);
        return answer<Repo>();
    }
    QCoro::Task<GitHubStatus> githubStatus() override
    {
        log.note("githubStatus");
        return answer<GitHubStatus>();
    }
    QCoro::Task<QList<GitHubRepo>> githubRepos() override
    {
        log.note("githubRepos");
        return answer<QList<GitHubRepo>>();
    }
    QCoro::Task<CodeTree> tree(QString id, std::optional<QString> ref, QString path) override
    {
        log.note("tree", id, ref, path);
        return answer<CodeTree>();
    }
    QCoro::Task<CodeBlob> blob(QString id, std::optional<QString> ref, QString path) override
    {
        log.note("blob", id, ref, path);
        return answer<CodeBlob>();
    }
    QCoro::Task<CodeSummary> summary(QString id) override
    {
        log.note("summary", id);
        return answer<CodeSummary>();
    }
    // The parameter can be called page here because the class has no member of that name.
    QCoro::Task<CodeCommitPage> commits(QString id, std::optional<QString> ref, int page) override
    {
        log.note("commits", id, ref, page);
        return answer<CodeCommitPage>();
    }
    // state is an optional enum, so a call without a filter stays distinct from one that asks for
    // a particular state.
    QCoro::Task<QList<AppPR>> prs(QString id, std::optional<AppPRState> state) override
    {
        log.note("prs", id, state);
        return answer<QList<AppPR>>();
    }
    QCoro::Task<CloneGrant> cloneGrant(QString id) override
    {
        log.note("cloneGrant", id);
        return answer<CloneGrant>();
    }
};

class RecordingDomainsService : public DomainsService {
public:
    CallLog log;
    QCoro::Task<QList<VornDomain>> list() override
    {
        log.note("list");
        return answer<QList<VornDomain>>();
    }
    // Answers with a list of domains, while get and verify answer with the status of one. Those
    // two share their signature and differ in the log by name alone.
    QCoro::Task<QList<VornDomain>> connect(QString domain, std::optional<QString> appId) override
    {
        log.note("connect", domain, appId);
        return answer<QList<VornDomain>>();
    }
    QCoro::Task<VornDomainStatus> get(QString id) override
    {
        log.note("get", id);
        return answer<VornDomainStatus>();
    }
    QCoro::Task<VornDomainStatus> verify(QString id) override
    {
        log.note("verify", id);
        return answer<VornDomainStatus>();
    }
    QCoro::Task<> delete_(QString id) override
    {
        log.note("delete_", id);
        return answer<void>();
    }
};

class RecordingEmailService : public EmailService {
public:
    CallLog log;
    QCoro::Task<VornEmailAccounts> accounts() override
    {
        log.note("accounts");
        return answer<VornEmailAccounts>();
    }
    QCoro::Task<> disconnect(QString account) override
    {
        log.note("disconnect", account);
        return answer<void>();
    }
    // limit comes before offset and both are int. A call with 20 and 40 hands over a limit of 20
    // and an offset of 40 in that order, and a swap would compile unnoticed.
    QCoro::Task<VornEmailThreadPage> threads(VornEmailFolder folder, std::optional<QString> account, std::optional<QString> query, int limit, int offset) override
    {
        log.note("threads", folder, account, query, limit, offset);
        return answer<VornEmailThreadPage>();
    }
    QCoro::Task<VornEmailThreadDetail> thread(QString id) override
    {
        log.note("thread", id);
        return answer<VornEmailThreadDetail>();
    }
    QCoro::Task<VornEmailThread> triage(QString id, VornEmailTriage action) override
    {
        log.note("triage", id, action);
        return answer<VornEmailThread>();
    }
    QCoro::Task<QByteArray> attachment(QString message, QString id) override
    {
        log.note("attachment", message, id);
        return answer<QByteArray>();
    }
    QCoro::Task<VornEmailSummaryPrefs> summaryPrefs() override
    {
        log.note("summaryPrefs");
        return answer<VornEmailSummaryPrefs>();
    }
    QCoro::Task<VornEmailSummaryPrefs> setSummary(bool enabled) override
    {
        log.note("setSummary", enabled);
        return answer<VornEmailSummaryPrefs>();
    }
    // Four values, the first three of them plain strings. The attachment is named by message and
    // id as in attachment above, with the thread placed in front.
    QCoro::Task<VornEmailSavedFile> saveToWorkspace(QString thread, QString message, QString id, std::optional<QString> folder) override
    {
        log.note("saveToWorkspace", thread, message, id, folder);
        return answer<VornEmailSavedFile>();
    }
    QCoro::Task<QList<VornEmailOutbound>> outboundList() override
    {
        log.note("outboundList");
        return answer<QList<VornEmailOutbound>>();
    }
    QCoro::Task<VornEmailOutbound> outbound(QString id) override
    {
        log.note("outbound", id);
        return answer<VornEmailOutbound>();
    }
    // Takes the text as separate strings, while updateOutbound takes a VornEmailOutboundFields
    // record together with a version. Only the account may be absent; an unused cc has to be
    // passed as an empty string.
    QCoro::Task<VornEmailOutbound> createOutbound(std::optional<QString> account, QString to, QString cc, QString subject, QString body) override
    {
        log.note("createOutbound", account, to, cc, subject, body);
        return answer<VornEmailOutbound>();
    }
    QCoro::Task<VornEmailOutbound> updateOutbound(QString id, int version, VornEmailOutboundFields fields) override
    {
        log.note("updateOutbound", id, version, fields);
        return answer<VornEmailOutbound>();
    }
    // The version is noted but not compared with anything, so a stale number gets the same answer
    // as a current one. Conflicts between versions cannot be tried out with this fake.
    QCoro::Task<VornEmailOutbound> saveOutboundDraft(QString id, int version) override
    {
        log.note("saveOutboundDraft", id, version);
        return answer<VornEmailOutbound>();
    }
    QCoro::Task<VornEmailOutbound> releaseOutbound(QString id, int version) override
    {
        log.note("releaseOutbound", id, version);
        return answer<VornEmailOutbound>();
    }
    QCoro::Task<VornEmailOutbound> discardOutbound(QString id, int version) override
    {
        log.note("discardOutbound", id, version);
        return answer<VornEmailOutbound>();
    }
    QCoro::Task<VornEmailOutbound> attachOutbound(QString id, int version, QString fileId) override
    {
        log.note("attachOutbound", id, version, fileId);
        return answer<VornEmailOutbound>();
    }
    // Takes no version, unlike attachOutbound, so its line holds two values where the other holds
    // three.
    QCoro::Task<VornEmailOutbound> detachOutbound(QString id, QString attachment) override
    {
        log.note("detachOutbound", id, attachment);
        return answer<VornEmailOutbound>();
    }
};

class RecordingPermissionsService : public PermissionsService {
public:
    CallLog log;
    // The kind comes before the id, so the same id can be noted for different kinds of item. An
    // absent access is passed on as absent and not replaced by a default.
    QCoro::Task<Permissions> set(PermissionsKind kind, QString id, PermissionsVisibility visibility, std::optional<PermissionsAccess> access) override
    {
        log.note("set", kind, id, visibility, access);
        return answer<Permissions>();
    }
};

class RecordingDevicesService : public DevicesService {
public:
    CallLog log;
    QCoro::Task<QList<Device>> list() override
    {
        log.note("list");
        return answer<QList<Device>>();
    }
    // The params value is noted last and the request is not sent to a device. The result type is
    // an optional, so code that uses the answer has to test it before reading the value.
    QCoro::Task<std::optional<JSONValue>> rpc(QString deviceId, QString capability, QString method, JSONValue params) override
    {
        log.note("rpc", deviceId, capability, method, params);
        return answer<std::optional<JSONValue>>();
    }
    QCoro::Task<DeviceListing> listFiles(QString deviceId, QString path) override
    {
        log.note("listFiles", deviceId, path);
        return answer<DeviceListing>();
    }
    // offset has 64 bits and length is an int. A position such as 3000000000, which is beyond the
    // int maximum of 2147483647, therefore arrives here uncut.
    QCoro::Task<QByteArray> readFile(QString deviceId, QString path, int64_t offset, int length) override
    {
        log.note("readFile", deviceId, path, offset, length);
        return answer<QByteArray>();
    }
    QCoro::Task<ShellCapReply> mintShellCap(QString deviceId, QString sub, std::optional<int> ttlSeconds) override
    {
        log.note("mintShellCap", deviceId, sub, ttlSeconds);
        return answer<ShellCapReply>();
    }
    // No socket is opened. As the method is not a task, the log line and the empty URL are both
    // there when the call returns.
    QUrl shellSocketURL(QString deviceId, int cols, int rows) override
    {
        log.note("shellSocketURL", deviceId, cols, rows);
        return {};
    }
    QCoro::Task<DeviceTvSwitch> setTv(QString deviceId, bool enabled) override
    {
        log.note("setTv", deviceId, enabled);
        return answer<DeviceTvSwitch>();
    }
    QCoro::Task<std::optional<DeviceTvStatus>> tvStatus(QString deviceId) override
    {
        log.note("tvStatus", deviceId);
        return answer<std::optional<DeviceTvStatus>>();
    }
    // The parameter is spelled deviceID here and deviceId in the methods above, which makes no
    // difference to the log: only values are passed after the method name.
    QCoro::Task<DeviceModelFits> modelFits(QString deviceID) override
    {
        log.note("modelFits", deviceID);
        return answer<DeviceModelFits>();
    }
    QCoro::Task<ModelInstallStart> installModel(QString deviceID, QString slug) override
    {
        log.note("installModel", deviceID, slug);
        return answer<ModelInstallStart>();
    }
};

} // namespace VornAPIKit::Test
