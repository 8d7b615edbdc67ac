// The apps, domains and sites services over HTTP against the scripted loopback server.
#include "LiveTestSupport.h"

#include "VornAPIKit/Live/LiveAppsService.h"
#include "VornAPIKit/Live/LiveDomainsService.h"
#include "VornAPIKit/Models/AppBackendRecords.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/CodeRecords.h"
#include "VornAPIKit/Models/DocRecords.h"
#include "VornAPIKit/Services/DomainsService.h"
#include "VornAPIKit/Services/SitesService.h"

#include <gtest/gtest.h>

#include <functional>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// Runs the live apps, domains and sites services against a scripted local HTTP server and checks
// both directions: the exact request each call puts on the wire, and what the caller gets back
// from a given answer. Table-driven tests pair a call with a route, a canned answer and the
// expected request line; the other tests script routes, run a call, then read the server's request
// log. Routes have to be scripted before the call they answer, and the log is read after it. Calls
// that are refused locally are recognised by an empty log. Small helpers build JSON rows and wrap
// service calls of differing result types into one callable type.
JSONValue::Object row(const char *text) { return *JSONValue::parse(QByteArray(text)).objectValue(); }

// The backend the seeding tests read: one model with a required field, found by name or table.
QByteArray reportBackend()
{
    // The name and the table differ by more than case, so a lookup by one cannot pass by matching
    // the other. The required field is what makes an empty row count as a bad one in the seeding
    // test.
    return R"({"status": "applied", "models": [{"name": "Surf Report", "table": "surf_reports",
        "fields": [{"name": "spot", "type": "string", "required": true}]}]})";
}

// GoogleTest builds a fresh fixture for each test, so the backend and the three services taken
// from it are not carried over from one test to the next.
class LiveAppsTest : public ScriptedServerTest {
protected:
    // Has to stay declared above the services: members are initialised in declaration order, and
    // the three below call into this pointer.
    std::shared_ptr<LiveBackend> backend = liveBackend();
    std::shared_ptr<AppsService> apps = backend->apps();
    std::shared_ptr<DomainsService> domains = backend->domains();
    std::shared_ptr<SitesService> sites = backend->sites();
};

using AppCall = Call<AppsService>;
// T is the type the call's task yields and has to be written out, as in app<VornApp>(...), while F
// is deduced from the lambda. The result type disappears in the returned std::function, which lets
// calls yielding different types share one table.
template<typename T, typename F>
std::function<QCoro::Task<>(AppsService &)> app(F call)
{
    return callOf<AppsService, T>(call);
}

} // namespace

// Pins the wire format case by case. Path segments and query values are percent-encoded, so the id
// "a/b c" travels as a%2Fb%20c, with the slash unable to start a new segment and the space as %20
// rather than a plus sign. An empty id is still sent and leaves the path ending in a slash.
TEST_F(LiveAppsTest, EveryAppOperationSendsOneRequestShapedAsThePlatformReadsIt)
{
    // Creating, cancelling and resending a handoff are answered with the offer wrapped under
    // "offer", so these bytes serve as the answer for all three.
    const QByteArray offer = R"({"offer": )" + wireOf<HandoffOffer>() + "}";
    // Each entry holds the call, the route to script, the answer and the expected request as
    // method, target and body. The route carries no query, while the expected line does. A request
    // without a body ends in a space, which differs from one sending {}: resendHandoff sends
    // nothing, createRepo sends an empty object. Absent optionals are left out, but a given empty
    // or zero value is kept: codeTree with path "" sends path=, and saveSite with version 0 sends
    // "expected_version":0. Trimming varies by argument: transferPreview turns " Surf 2 \n" into
    // Surf%202 yet sends " ws-2" with its blank.
    const AppCall calls[] = {
        {app<QList<VornApp>>([](AppsService &s) { return s.list(); }), "/api/apps", R"({"apps": []})",
         "GET /api/apps?order=name "},
        {app<QList<VornApp>>([](AppsService &s) { return s.list(AppListOrder::created); }), "/api/apps", R"({"apps": []})",
         "GET /api/apps?order=created "},
        {app<VornApp>([](AppsService &s) { return s.get("a/b c"); }), "/api/apps/a%2Fb%20c", wireOf<VornApp>(),
         "GET /api/apps/a%2Fb%20c "},
        {app<VornApp>([](AppsService &s) { return s.get(""); }), "/api/apps/", wireOf<VornApp>(), "GET /api/apps/ "},
        {app<CodeTree>([](AppsService &s) { return s.codeTree("a-1", QString(), "src/app"); }), "/api/apps/a-1/code/tree",
         wireOf<CodeTree>(), "GET /api/apps/a-1/code/tree?path=src%2Fapp "},
        {app<CodeTree>([](AppsService &s) { return s.codeTree("a-1", QString("dev"), ""); }), "/api/apps/a-1/code/tree",
         wireOf<CodeTree>(), "GET /api/apps/a-1/code/tree?ref=dev&path= "},
        {app<CodeBlob>([](AppsService &s) { return s.codeBlob("a-1", QString(" x"), "README.md"); }), "/api/apps/a-1/code/blob",
         wireOf<CodeBlob>(), "GET /api/apps/a-1/code/blob?ref=%20x&path=README.md "},
        {app<CodeSummary>([](AppsService &s) { return s.codeSummary("a-1"); }), "/api/apps/a-1/code/summary",
         wireOf<CodeSummary>(), "GET /api/apps/a-1/code/summary "},
        {app<QList<AppPR>>([](AppsService &s) { return s.prs("a-1"); }), "/api/apps/a-1/prs", R"({"prs": []})",
         "GET /api/apps/a-1/prs "},
        {app<QList<AppPR>>([](AppsService &s) { return s.prs("a-1", AppPRState::merged); }), "/api/apps/a-1/prs",
         R"({"prs": []})", "GET /api/apps/a-1/prs?state=merged "},
        {app<CodeBranch>([](AppsService &s) { return s.createBranch("a-1", "dev", QString()); }), "/api/apps/a-1/code/branch",
         wireOf<CodeBranch>(), R"(POST /api/apps/a-1/code/branch {"name":"dev"})"},
        {app<CodeBranch>([](AppsService &s) { return s.createBranch("a-1", "", QString("main")); }),
         "/api/apps/a-1/code/branch", wireOf<CodeBranch>(), R"(POST /api/apps/a-1/code/branch {"from":"main","name":""})"},
        {app<CodeCommit>([](AppsService &s) { return s.commit("a-1", "dev", "Fix", {}); }), "/api/apps/a-1/code/commit",
         wireOf<CodeCommit>(), R"(POST /api/apps/a-1/code/commit {"branch":"dev","files":[],"message":"Fix"})"},
        {app<CodeCommit>([](AppsService &s) {
             // Each pair is path, then content. b.txt is passed first and expected first, so the
             // files keep the caller's order instead of being sorted by path. The empty message is
             // sent as an empty string, not dropped.
             return s.commit("a-1", "dev", "", {{"b.txt", "2"}, {"a.txt", "1"}});
         }),
         "/api/apps/a-1/code/commit", wireOf<CodeCommit>(),
         R"(POST /api/apps/a-1/code/commit {"branch":"dev","files":[{"content":"2","path":"b.txt"},{"content":"1","path":"a.txt"}],"message":""})"},
        {app<AppSiteDoc>([](AppsService &s) { return s.site("a-1"); }), "/api/apps/a-1/site", wireOf<AppSiteDoc>(),
         "GET /api/apps/a-1/site "},
        {app<AppIdentityResult>([](AppsService &s) { return s.setIdentity("a-1", std::nullopt, QString(), std::nullopt); }),
         "/api/apps/a-1/identity", wireOf<AppIdentityResult>(), "PUT /api/apps/a-1/identity {}"},
        {app<AppIdentityResult>([](AppsService &s) { return s.setIdentity("a-1", QString("waves"), QString("teal"), QString(" T ")); }),
         "/api/apps/a-1/identity", wireOf<AppIdentityResult>(),
         R"(PUT /api/apps/a-1/identity {"color":"teal","icon":"waves","title":" T "})"},
        {app<AppIconResult>([](AppsService &s) { return s.removeIcon("a-1"); }), "/api/apps/a-1/icon", wireOf<AppIconResult>(),
         "DELETE /api/apps/a-1/icon "},
        {app<AppRepoCreated>([](AppsService &s) { return s.createRepo("a-1"); }), "/api/apps/a-1/repo",
         R"({"app_id": "a-1", "status": "created", "repo_provisioned": true})", "POST /api/apps/a-1/repo {}"},
        {app<AppIntake>([](AppsService &s) { return s.intake(""); }), "/api/apps/intake", wireOf<AppIntake>(),
         R"(POST /api/apps/intake {"text":""})"},
        {app<AppSiteCreated>([](AppsService &s) { return s.createSite(AppIntake{"", "", "", "", ""}); }),
         "/api/apps/create-site", wireOf<AppSiteCreated>(),
         R"(POST /api/apps/create-site {"color":"","description":"","icon":"","title":""})"},
        {app<AppSiteCreated>([](AppsService &s) {
             // The fields are positional: name, title, description, color, icon. A filled name is
             // sent, whereas the case above with an empty name leaves that key out while still
             // sending its other empty strings. The second argument becomes "template"; a null
             // string, as in the next case, omits it.
             return s.createSite(AppIntake{"surf", "Surf", "Waves.", "teal", "waves"}, QString("blog"));
         }),
         "/api/apps/create-site", wireOf<AppSiteCreated>(),
         R"(POST /api/apps/create-site {"color":"teal","description":"Waves.","icon":"waves","name":"surf","template":"blog","title":"Surf"})"},
        {app<AppSiteCreated>([](AppsService &s) { return s.createSite(AppIntake{}, QString()); }), "/api/apps/create-site",
         wireOf<AppSiteCreated>(), R"(POST /api/apps/create-site {"color":"blue-cyan","description":"","icon":"apps","title":""})"},
        {app<AppFindText>([](AppsService &s) { return s.findText("a-1", "surf", QString()); }), "/api/apps/a-1/site/find-text",
         wireOf<AppFindText>(), R"(POST /api/apps/a-1/site/find-text {"text":"surf"})"},
        {app<AppFindText>([](AppsService &s) { return s.findText("a-1", "", QString("  ")); }), "/api/apps/a-1/site/find-text",
         wireOf<AppFindText>(), R"(POST /api/apps/a-1/site/find-text {"route":"  ","text":""})"},
        {app<AppSiteBlockEdited>([](AppsService &s) { return s.editBlock("a-1", QString(), DocBlockEdit::remove(std::nullopt)); }),
         "/api/apps/a-1/site/blocks/edit", wireOf<AppSiteBlockEdited>(), R"(POST /api/apps/a-1/site/blocks/edit {"op":"remove"})"},
        {app<AppSiteBlockEdited>([](AppsService &s) {
             // expecting(4) adds the version the edit is based on to the body. The block id goes
             // in the body, so its space stays as it is and is not percent-encoded. The remove
             // case above has neither id nor version and sends the operation alone.
             return s.editBlock("a-1", QString("b 1"), DocBlockEdit::setText("Hi", QString("/")).expecting(4));
         }),
         "/api/apps/a-1/site/blocks/edit", wireOf<AppSiteBlockEdited>(),
         R"(POST /api/apps/a-1/site/blocks/edit {"id":"b 1","op":"set_text","route":"/","expected_version":4,"text":"Hi"})"},
        {app<AppSiteSaved>([](AppsService &s) { return s.saveSite("a-1", ""); }), "/api/apps/a-1/site", wireOf<AppSiteSaved>(),
         R"(PUT /api/apps/a-1/site {"content":""})"},
        {app<AppSiteSaved>([](AppsService &s) { return s.saveSite("a-1", "::site", 0); }), "/api/apps/a-1/site",
         wireOf<AppSiteSaved>(), R"(PUT /api/apps/a-1/site {"content":"::site","expected_version":0})"},
        {app<AppStyle>([](AppsService &s) { return s.style("a-1"); }), "/api/apps/a-1/style", wireOf<AppStyle>(),
         "GET /api/apps/a-1/style "},
        {app<AppStyleResult>([](AppsService &s) { return s.setStyle("a-1", "ink"); }), "/api/apps/a-1/style",
         wireOf<AppStyleResult>(), R"(PUT /api/apps/a-1/style {"style":"ink"})"},
        {app<AppStyleResult>([](AppsService &s) { return s.setStyle("a-1", QString(), QString()); }), "/api/apps/a-1/style",
         wireOf<AppStyleResult>(), "PUT /api/apps/a-1/style {}"},
        {app<TransferReport>([](AppsService &s) { return s.transferPreview("a-1", " ws-2", QString(" Surf 2 \n")); }),
         "/api/apps/a-1/transfer/preview", wireOf<TransferReport>(),
         "GET /api/apps/a-1/transfer/preview?to=%20ws-2&new_name=Surf%202 "},
        {app<TransferReport>([](AppsService &s) { return s.transfer("a-1", "ws-2", QString(" \n ")); }), "/api/apps/a-1/transfer",
         wireOf<TransferReport>(), R"(POST /api/apps/a-1/transfer {"to":"ws-2"})"},
        {app<std::optional<HandoffOffer>>([](AppsService &s) { return s.handoff("a-1"); }), "/api/apps/a-1/handoff", "{}",
         "GET /api/apps/a-1/handoff "},
        {app<HandoffOffer>([](AppsService &s) { return s.createHandoff("a-1", " kai@surf.example\n", QString("  ")); }),
         "/api/apps/a-1/handoff", offer, R"(POST /api/apps/a-1/handoff {"email":"kai@surf.example"})"},
        {app<HandoffOffer>([](AppsService &s) { return s.createHandoff("a-1", "kai@surf.example", QString(" Yours. ")); }),
         "/api/apps/a-1/handoff", offer, R"(POST /api/apps/a-1/handoff {"email":"kai@surf.example","message":"Yours."})"},
        {app<HandoffOffer>([](AppsService &s) { return s.cancelHandoff("a-1", "o/1 x"); }), "/api/apps/a-1/handoff/o%2F1%20x",
         offer, "DELETE /api/apps/a-1/handoff/o%2F1%20x "},
        {app<HandoffOffer>([](AppsService &s) { return s.resendHandoff("a 1", "o-1"); }), "/api/apps/a%201/handoff/o-1/resend",
         offer, "POST /api/apps/a%201/handoff/o-1/resend "},
        {app<QList<AppShare>>([](AppsService &s) { return s.shares("a-1"); }), "/api/apps/a-1/shares", R"({"shares": []})",
         "GET /api/apps/a-1/shares "},
        {app<AppShare>([](AppsService &s) { return s.createShare("a-1", AppShareRole::tester); }), "/api/apps/a-1/shares",
         wireOf<AppShare>(), R"(POST /api/apps/a-1/shares {"role":"tester"})"},
        {app<AppShare>([](AppsService &s) { return s.createShare("a-1", AppShareRole::viewer, 365); }), "/api/apps/a-1/shares",
         wireOf<AppShare>(), R"(POST /api/apps/a-1/shares {"expires_in_days":365,"role":"viewer"})"},
        {app<AppShare>([](AppsService &s) { return s.createShare("a-1", AppShareRole::viewer, 1); }), "/api/apps/a-1/shares",
         wireOf<AppShare>(), R"(POST /api/apps/a-1/shares {"expires_in_days":1,"role":"viewer"})"},
        {app<AppShare>([](AppsService &s) { return s.revokeShare("a-1", "share/1 x"); }), "/api/apps/a-1/shares/share%2F1%20x",
         R"({"share": )" + wireOf<AppShare>() + "}", "DELETE /api/apps/a-1/shares/share%2F1%20x "},
        {app<VornApp>([](AppsService &s) { return s.setVisibility("a-1", "private"); }), "/api/apps/a-1/visibility",
         wireOf<VornApp>(), R"(POST /api/apps/a-1/visibility {"visibility":"private"})"},
        {app<AppBackend>([](AppsService &s) { return s.backend("a-1"); }), "/api/apps/a-1/backend", "{}",
         "GET /api/apps/a-1/backend "},
        {app<AppBackendApply>([](AppsService &s) { return s.applyBackend("a-1"); }), "/api/apps/a-1/backend/apply", "{}",
         R"(POST /api/apps/a-1/backend/apply {"confirm":false})"},
        {app<AppBackendApply>([](AppsService &s) { return s.applyBackend("a-1", true); }), "/api/apps/a-1/backend/apply", "{}",
         R"(POST /api/apps/a-1/backend/apply {"confirm":true})"},
        {app<AppModelPage>([](AppsService &s) { return s.queryModel("a-1", "Surf Report/x"); }),
         "/api/apps/a-1/data/Surf%20Report%2Fx", "{}", "GET /api/apps/a-1/data/Surf%20Report%2Fx "},
        {app<AppModelPage>([](AppsService &s) {
             // The text arguments are trimmed before they are judged: the filter is blank after
             // trimming and vanishes, the sort "\t-at " becomes -at, and the cursor " c 2 " keeps
             // its inner space as c%202. The limit of 200 is the highest accepted value; the
             // refusal test shows 201 failing.
             return s.queryModel("a-1", "r", QString(" \t "), QString("\t-at "), 200, QString(" c 2 "));
         }),
         "/api/apps/a-1/data/r", "{}", "GET /api/apps/a-1/data/r?sort=-at&limit=200&cursor=c%202 "},
        {app<AppModelPage>([](AppsService &s) { return s.queryModel("a-1", "r", QString("a=1"), QString("b"), 1, QString("c")); }),
         "/api/apps/a-1/data/r", "{}", "GET /api/apps/a-1/data/r?filter=a%3D1&sort=b&limit=1&cursor=c "},
        {app<QList<AppBackendLogRow>>([](AppsService &s) { return s.backendLog("a-1"); }), "/api/apps/a-1/backend/log", "[]",
         "GET /api/apps/a-1/backend/log "},
        {app<QList<AppUserRow>>([](AppsService &s) { return s.backendUsers("a-1"); }), "/api/apps/a-1/backend/users", "[]",
         "GET /api/apps/a-1/backend/users "},
        {app<QList<AppScheduleRow>>([](AppsService &s) { return s.backendSchedules("a-1"); }),
         "/api/apps/a-1/backend/schedules", "[]", "GET /api/apps/a-1/backend/schedules "},
    };
    for (const AppCall &call : calls)
        expectSent(*apps, call);
}

// The refusals carry status 400 and an error code just as a platform refusal would, so callers can
// handle both alike, although the service raises these itself.
TEST_F(LiveAppsTest, MalformedInputIsRefusedBeforeAnythingIsSent)
{
    // The numeric cases sit directly outside the accepted ranges: expiry 0 and 366 fail where 1
    // and 365 are sent, and limit 0 and 201 fail where 1 and 200 are sent. The addresses each
    // break one rule: no at sign, two of them, nothing before it, a domain without a dot, a domain
    // starting or ending with a dot, and a blank inside. Visibility is matched exactly, without
    // trimming or case folding, so "Public" and " public" are refused. The block edit fails
    // because set_text comes without any text.
    const std::pair<std::function<QCoro::Task<>(AppsService &)>, VornError> refusals[] = {
        {app<AppSiteBlockEdited>([](AppsService &s) { return s.editBlock("a-1", QString("b"), DocBlockEdit::make(DocBlockOp::setText, {}, {}, {}, {}, {}, {}, {}, {}, {})); }),
         VornError::rejected(400, "invalid_block_edit")},
        {app<HandoffOffer>([](AppsService &s) { return s.createHandoff("a-1", "kai.surf.example"); }), VornError::rejected(400, "bad_request")},
        {app<HandoffOffer>([](AppsService &s) { return s.createHandoff("a-1", "kai@@surf.example"); }), VornError::rejected(400, "bad_request")},
        {app<HandoffOffer>([](AppsService &s) { return s.createHandoff("a-1", "@surf.example"); }), VornError::rejected(400, "bad_request")},
        {app<HandoffOffer>([](AppsService &s) { return s.createHandoff("a-1", "kai@surf"); }), VornError::rejected(400, "bad_request")},
        {app<HandoffOffer>([](AppsService &s) { return s.createHandoff("a-1", "kai@.example"); }), VornError::rejected(400, "bad_request")},
        {app<HandoffOffer>([](AppsService &s) { return s.createHandoff("a-1", "kai@surf."); }), VornError::rejected(400, "bad_request")},
        {app<HandoffOffer>([](AppsService &s) { return s.createHandoff("a-1", "kai ka@surf.example"); }), VornError::rejected(400, "bad_request")},
        {app<AppShare>([](AppsService &s) { return s.createShare("a-1", AppShareRole::tester, 0); }), VornError::rejected(400, "invalid_expiry")},
        {app<AppShare>([](AppsService &s) { return s.createShare("a-1", AppShareRole::tester, 366); }), VornError::rejected(400, "invalid_expiry")},
        {app<VornApp>([](AppsService &s) { return s.setVisibility("a-1", "Public"); }), VornError::rejected(400, "invalid_visibility")},
        {app<VornApp>([](AppsService &s) { return s.setVisibility("a-1", " public"); }), VornError::rejected(400, "invalid_visibility")},
        {app<VornApp>([](AppsService &s) { return s.setVisibility("a-1", "restricted"); }), VornError::rejected(400, "invalid_visibility")},
        {app<AppModelPage>([](AppsService &s) { return s.queryModel("a-1", "r", {}, {}, 0, {}); }), VornError::rejected(400, "invalid_limit")},
        {app<AppModelPage>([](AppsService &s) { return s.queryModel("a-1", "r", {}, {}, 201, {}); }), VornError::rejected(400, "invalid_limit")},
    };
    for (const auto &[call, error] : refusals) {
        // Scripting the routes also starts a new request log; the checks in these loops count on
        // seeing the requests of the current round alone.
        scriptRoutes(*server, {});
        EXPECT_EQ(errorOf(call(*apps)), error) << error.text().toStdString();
        // This is what proves the refusal is local. The error alone would not, since a server can
        // answer 400 with the same code.
        EXPECT_TRUE(server->requests().empty());
    }
}

// Seeding is a read followed by writes: the backend is fetched to resolve the model and check the
// rows, and then each row is posted on its own. There is no rollback, so a failure part way leaves
// the earlier rows in place.
TEST_F(LiveAppsTest, SeedingFindsTheModelThenWritesRowsOneAtATimeUntilOneFails)
{
    // The scripted paths have to be in encoded form, because the id "a/1" and the space in the
    // model name are escaped in the requests.
    const QString backendPath = "/api/apps/a%2F1/backend";
    const QString rowsPath = "/api/apps/a%2F1/data/Surf%20Report";
    // Three rows are the fewest that give a success, a failure and a row after the failure in the
    // last part of this test.
    const QList<JSONValue::Object> good{row(R"({"spot": "Blacks"})"), row(R"({"spot": "Rincon"})"), row(R"({"spot": "Malibu"})")};

    // Other case and blanks around the name, by name or by table: the rows go to the model's own name.
    for (const char *name : {" surf report\t", "SURF_REPORTS"}) {
        // One scripted answer for the rows path serves all three posts of a round.
        scriptRoutes(*server, {{backendPath, {200, reportBackend()}}, {rowsPath, {200, R"({"id": "r"})"}}});
        // The last argument confirms the write; leaving it out, as the preview further down does,
        // makes the call a dry run.
        const AppSeedReport report = run(apps->seedModel("a/1", name, good, true));
        // The report names the model as the backend spells it, not as the caller typed it. For
        // "SURF_REPORTS" the match is on the table surf_reports, yet the report and the path still
        // use Surf Report.
        EXPECT_EQ(report.model, "Surf Report");
        // The count is the number of rows handed in and inserted the number written. They agree
        // here, but in a dry run inserted stays 0.
        EXPECT_EQ(report.count, 3);
        EXPECT_EQ(report.first, good[0]);
        EXPECT_EQ(report.inserted, 3);
        EXPECT_TRUE(report.confirmed);
        EXPECT_TRUE(report.problems.isEmpty());
        // The backend read has to come first because the posting path is built from the name it
        // returns. The rows follow in list order, one request each.
        EXPECT_EQ(sentLines(*server), (QStringList{"GET /api/apps/a%2F1/backend ",
                                                   R"(POST /api/apps/a%2F1/data/Surf%20Report {"spot":"Blacks"})",
                                                   R"(POST /api/apps/a%2F1/data/Surf%20Report {"spot":"Rincon"})",
                                                   R"(POST /api/apps/a%2F1/data/Surf%20Report {"spot":"Malibu"})"}));
    }

    // A dry run reports the problems and writes nothing, even when every row is wrong.
    scriptRoutes(*server, {{backendPath, {200, reportBackend()}}});
    // Both rows lack the required spot, so two problems come back. Without confirmation they are
    // reported as data rather than raised as an error.
    const AppSeedReport preview = run(apps->seedModel("a/1", "Surf Report", {row("{}"), row("{}")}));
    EXPECT_EQ(preview.inserted, 0);
    EXPECT_FALSE(preview.confirmed);
    EXPECT_EQ(preview.problems.size(), 2);
    // Even a dry run needs the one read, since the model's fields are what the rows are checked
    // against.
    EXPECT_EQ(sentLines(*server), QStringList{"GET /api/apps/a%2F1/backend "});

    // With confirmation, the same kind of problem becomes an error. The second list puts a valid
    // row before the bad one to show that the whole list is checked before the first write;
    // checking row by row would have posted "x".
    const std::pair<QList<JSONValue::Object>, QString> refusedRows[] = {{{}, "no rows"}, {{row(R"({"spot": "x"})"), row("{}")}, "a bad row"}};
    for (const auto &[rows, why] : refusedRows) {
        scriptRoutes(*server, {{backendPath, {200, reportBackend()}}});
        EXPECT_EQ(errorOf(apps->seedModel("a/1", "Surf Report", rows, true)), VornError::rejected(400, "invalid_rows")) << why.toStdString();
        // The log holds the read and no post, so the valid leading row was not written either.
        EXPECT_EQ(sentLines(*server), QStringList{"GET /api/apps/a%2F1/backend "});
    }

    scriptRoutes(*server, {{backendPath, {200, reportBackend()}}});
    // "Reports" is part of the table name but equals neither name nor table, and a partial match
    // is not enough. The 404 is raised by the service, as the scripted read itself succeeds.
    EXPECT_EQ(errorOf(apps->seedModel("a/1", "Reports", good, true)), VornError::rejected(404, "not_found"));
    EXPECT_EQ(sentLines(*server), QStringList{"GET /api/apps/a%2F1/backend "});

    // The second row fails: the first stays written, the third is never sent.
    JSONValue::Object routes{
        {backendPath, JSONValue::object({{"status", 200}, {"body", QString::fromUtf8(reportBackend())}})},
        {rowsPath, JSONValue::object({{"status", 200},
                                      {"body", R"({"id": "r-1"})"},
                                      {"then", JSONValue::array({JSONValue::object({{"status", 409}, {"body", R"({"error": "duplicate"})"}}),
                                                                 JSONValue::object({{"status", 200}, {"body", "{}"}})})}})},
    };
    // The "then" list gives the answers for later requests to the same path: the first post gets
    // 200, the second 409, and a third would get 200. Since a third post would have succeeded, its
    // absence from the log shows that the service stopped by itself.
    server->reset(JSONValue::object({{"routes", routes}}));
    // The caller receives the platform's error in place of a report, so the number of rows already
    // written is not returned on this path.
    EXPECT_EQ(errorOf(apps->seedModel("a/1", "Surf Report", good, true)), VornError::rejected(409, "duplicate"));
    EXPECT_EQ(sentLines(*server), (QStringList{"GET /api/apps/a%2F1/backend ",
                                               R"(POST /api/apps/a%2F1/data/Surf%20Report {"spot":"Blacks"})",
                                               R"(POST /api/apps/a%2F1/data/Surf%20Report {"spot":"Rincon"})"}));

    // A failing backend read ends the call before any write.
    scriptRoutes(*server, {{backendPath, {500, "down"}}});
    // The body "down" is not a JSON error object, so the error carries the bare status and no
    // code.
    EXPECT_EQ(errorOf(apps->seedModel("a/1", "Surf Report", good, true)), VornError::http(500));
    // The single request is the backend read; no row may be posted when the model could not be
    // looked up.
    EXPECT_EQ(server->requests().size(), 1u);
}

// Looks at results instead of requests: which answer shapes count as empty, which are unwrapped,
// and which become decoding errors.
TEST_F(LiveAppsTest, AnswersAreReadThroughTheirEnvelopes)
{
    const QByteArray offer = wireOf<HandoffOffer>();
    // Having no offer is a normal result. A missing key, a null, and even an answer that is not an
    // object all give an empty optional; only the last entry, with a full offer under the key,
    // gives a value.
    const std::pair<QByteArray, bool> handoffs[] = {
        {"{}", false}, {R"({"offer": null})", false}, {"[]", false}, {R"("none")", false}, {R"({"offer": )" + offer + "}", true},
    };
    for (const auto &[answer, present] : handoffs) {
        scriptRoutes(*server, {{"/api/apps/a-1/handoff", {200, answer}}});
        EXPECT_EQ(run(apps->handoff("a-1")).has_value(), present) << answer.toStdString();
    }
    // The counterpart of the table above: an offer that is present but malformed, or a body that
    // is not JSON, must fail and not pass for "no offer". Only the kind of error is compared,
    // which leaves its details free to change.
    for (const QByteArray& answer : {QByteArray(R"({"offer": {"id": 4}})"), QByteArray("not json")}) {
        scriptRoutes(*server, {{"/api/apps/a-1/handoff", {200, answer}}});
        EXPECT_EQ(errorOf(apps->handoff("a-1")).kind(), VornError::Kind::decoding) << answer.toStdString();
    }

    // The rows may come as a bare array or under "log" or "rows". "log" wins when both hold a
    // list, so the third answer gives /l, but a null "log" falls through to "rows" and gives /r.
    // An object with neither key is an empty log, not an error.
    const std::pair<QByteArray, QStringList> logs[] = {
        {R"([{"path": "/a"}])", {"/a"}},
        {R"({"rows": [{"path": "/r"}]})", {"/r"}},
        {R"({"log": [{"path": "/l"}], "rows": [{"path": "/r"}]})", {"/l"}},
        {R"({"log": null, "rows": [{"path": "/r"}]})", {"/r"}},
        {"{}", {}},
    };
    for (const auto &[answer, paths] : logs) {
        scriptRoutes(*server, {{"/api/apps/a-1/backend/log", {200, answer}}});
        QStringList got;
        for (const AppBackendLogRow &logged : run(apps->backendLog("a-1")))
            got << logged.path;
        EXPECT_EQ(got, paths) << answer.toStdString();
    }

    // The platform's refusals and malformed answers pass through as the client reads them.
    const std::pair<ScriptedAnswer, VornError> failures[] = {
        {{404, R"({"error": "not_found"})"}, VornError::rejected(404, "not_found")},
        {{404, "gone"}, VornError::http(404)},
    };
    // Both answers are 404. A JSON body with an error code yields a refusal carrying that code,
    // while plain text leaves just the HTTP status.
    for (const auto &[answer, error] : failures) {
        scriptRoutes(*server, {{"/api/apps/a-1", answer}});
        EXPECT_EQ(errorOf(apps->get("a-1")), error);
    }
    // The body is valid JSON with status 200, but an array cannot be read as an app, so this fails
    // in decoding and not as an HTTP error.
    scriptRoutes(*server, {{"/api/apps/a-1", {200, "[1, 2]"}}});
    EXPECT_EQ(errorOf(apps->get("a-1")).kind(), VornError::Kind::decoding);
}

// The upload is checked through the server's own parse of the multipart body, so the test does not
// depend on how the raw body is laid out.
TEST_F(LiveAppsTest, AnIconGoesAsOneFilePartAMailReaderReadsBack)
{
    scriptRoutes(*server, {{"/api/apps/a%201/icon", {200, wireOf<AppIconResult>()}}});
    // The bytes contain line breaks and the text that opens a boundary line. A reader that split
    // on the prefix instead of the full boundary would cut the picture short.
    const QByteArray picture("\x89PNG\r\n\x1a\n\r\n--vornapikit-\r\n", 24);
    // Quotes in a file name would end the quoted header parameter early if they went out raw. The
    // content type is made up, to show that the caller's value is passed on unchanged.
    run(apps->uploadIcon("a 1", "wave \"1\".png", "image/x-anything", picture));
    const auto requests = server->requests();
    // An assertion that stops the test, because the lines below index the first request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(*requests[0][QStringLiteral("path")]->stringValue(), "/api/apps/a%201/icon");
    // Only the start of the boundary is pinned; the part after the prefix is left open.
    EXPECT_TRUE(loggedHeader(requests[0], "Content-Type")->startsWith("multipart/form-data; boundary=vornapikit-"));
    const JSONValue read = *requests[0][QStringLiteral("multipart")];
    EXPECT_EQ(read[QStringLiteral("multipart")]->boolValue(), true);
    const JSONValue::Array parts = *read[QStringLiteral("parts")]->arrayValue();
    // More than one part would mean that the picture's boundary-like text had split it. This also
    // guards the indexing that follows.
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(*parts[0][QStringLiteral("name")]->stringValue(), "file");
    EXPECT_EQ(*parts[0][QStringLiteral("content_type")]->stringValue(), "image/x-anything");
    // The log is JSON, which cannot hold arbitrary bytes, so the part's data is kept there as
    // base64 and decoded before the byte-for-byte comparison.
    EXPECT_EQ(fromBase64(*parts[0][QStringLiteral("data")]), picture);
}

// Covers the two smaller services with the same tables as the apps test. Body conventions differ
// between them: verify, check and retryCert post an empty object, while publish and unpublish post
// no body.
TEST_F(LiveAppsTest, DomainsAndSitesSendTheirRequests)
{
    using DomainCall = Call<DomainsService>;
    // Does for domains what app does for apps, but the result type is deduced through awaitedFor
    // instead of being spelled out. The call is captured by value because the std::function
    // outlives this lambda's argument.
    auto domain = [](auto call) {
        return std::function<QCoro::Task<>(DomainsService &)>([call](DomainsService &s) { return awaitedFor(call(s)); });
    };
    const QByteArray status =
        R"({"id": "d", "domain_name": "surf.example", "status": "pending", "cert_status": "none", "dns_verified": false,
        "dns": {"expected": [], "observed": []}})";
    const QByteArray domainsAnswer = R"({"domains": []})";
    const DomainCall calls[] = {
        {domain([](DomainsService &s) { return s.list(); }), "/api/domains", domainsAnswer, "GET /api/domains "},
        {domain([](DomainsService &s) { return s.connect(" HTTPS://www.Surf.Example./reports?x=1 "); }), "/api/domains",
         domainsAnswer, R"(POST /api/domains {"domain":"surf.example"})"},
        {domain([](DomainsService &s) { return s.connect("surf.example", QString(" a-1")); }), "/api/domains", domainsAnswer,
         R"(POST /api/domains {"app_id":" a-1","domain":"surf.example"})"},
        {domain([](DomainsService &s) { return s.get("d 1/x"); }), "/api/domains/d%201%2Fx", status, "GET /api/domains/d%201%2Fx "},
        {domain([](DomainsService &s) { return s.detail("d 1/x"); }), "/api/domains/d%201%2Fx", status, "GET /api/domains/d%201%2Fx "},
        {domain([](DomainsService &s) { return s.verify("d-1"); }), "/api/domains/d-1/verify", status, "POST /api/domains/d-1/verify {}"},
        {domain([](DomainsService &s) { return s.check("d-1"); }), "/api/domains/d-1/check", status, "POST /api/domains/d-1/check {}"},
        {domain([](DomainsService &s) { return s.retryCert("d-1"); }), "/api/domains/d-1/cert/retry", status,
         "POST /api/domains/d-1/cert/retry {}"},
        {domain([](DomainsService &s) { return s.bind("d-1", std::nullopt); }), "/api/domains/d-1/bind", status,
         R"(POST /api/domains/d-1/bind {"app_id":null})"},
        {domain([](DomainsService &s) { return s.bind("d-1", QString("a-1")); }), "/api/domains/d-1/bind", status,
         R"(POST /api/domains/d-1/bind {"app_id":"a-1"})"},
        {domain([](DomainsService &s) { return s.delete_("d-1"); }), "/api/domains/d-1", "", "DELETE /api/domains/d-1 "},
        {domain([](DomainsService &s) { return s.remove(QString::fromUtf16(u"d\u00e9")); }), "/api/domains/d%C3%A9", "{}",
         "DELETE /api/domains/d%C3%A9 "},
    };
    for (const DomainCall &call : calls)
        expectSent(*domains, call);

    // Each name breaks one rule for a host: no dot, a label starting with a hyphen, an empty label
    // between two dots, and an overlong last label. The check happens before sending, as the empty
    // log confirms.
    for (const char *bad : {"surf", "-surf.example", "surf..example", "x.aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}) {
        scriptRoutes(*server, {});
        EXPECT_EQ(errorOf(domains->connect(bad)), VornError::rejected(400, "invalid_domain")) << bad;
        EXPECT_TRUE(server->requests().empty());
    }

    using SiteCall = Call<SitesService>;
    // Site ids are escaped like app ids, so "site-row/a 1" stays one path segment.
    const SiteCall siteCalls[] = {
        {callOf<SitesService, QList<VornSite>>([](SitesService &s) { return s.list(); }), "/api/sites", R"({"sites": []})",
         "GET /api/sites "},
        {callOf<SitesService, SiteUrls>([](SitesService &s) { return s.publish("site-row/a 1"); }),
         "/api/sites/site-row%2Fa%201/publish", wireOf<SiteUrls>(), "POST /api/sites/site-row%2Fa%201/publish "},
        {callOf<SitesService, SitePublishState>([](SitesService &s) { return s.unpublish("s-1"); }), "/api/sites/s-1/unpublish",
         R"({"published": true})", "POST /api/sites/s-1/unpublish "},
    };
    for (const SiteCall &call : siteCalls)
        expectSent(*sites, call);
    // The flag the platform reports stands, even when it says the site is still out.
    scriptRoutes(*server, {{"/api/sites/s-1/unpublish", {200, R"({"published": true})"}}});
    // The table row for unpublish is about the request; this reads the result, which has to come
    // from the answer and not be assumed false because the call succeeded.
    EXPECT_TRUE(run(sites->unpublish("s-1")).published);
}
