/*
 * Sends the platform's requests with the stored sign-in, turns refusals into VornError and renews
 * a refused token before one second try. exchange() reads the token and lets perform() build, send
 * and check the request; when that ends as unauthorized, repairToken() finds a newer token and the
 * request goes out again. exchangeAnyStatus() takes the same path for callers that want the
 * response whatever its status. Renewals pass through refreshGate_ and store their result in
 * credentials_, where later calls read it. The coroutines hold a shared_ptr to the client across
 * their waits, so it must be owned by one, as create() arranges.
 */
#include "VornAPIKit/Core/VornHTTPClient.h"

#include "VornAPIKit/Core/NotificationCenter.h"
#include "VornAPIKit/Core/URLSessionTransport.h"

namespace VornAPIKit {

namespace {

// The code of the platform's refusal body {"error": code}; nothing when the body is no such object.
std::optional<QString> errorCode(const QByteArray &body)
{
    // Runs while another failure is being reported, so a body that does not parse, such as an HTML
    // error page, must count as "no code" instead of throwing in its place. {"error": "forbidden"}
    // gives "forbidden".
    try {
        const JSONDecoder decoder = JSONDecoder::parse(body);
        if (!decoder.isObject())
            return std::nullopt;
        auto member = decoder.optionalMember(QString::fromLatin1("error"));
        if (!member)
            return std::nullopt;
        return member->string();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// HTTP header names ignore case, so a caller's "authorization" has to match as well.
bool isAuthorizationHeader(const QString &name) { return name.compare(QString::fromLatin1("Authorization"), Qt::CaseInsensitive) == 0; }

// Where both have a name the value of top wins; names found only in base stay.
void layOver(HTTPHeaders &base, const HTTPHeaders &top)
{
    for (const auto &[name, value] : top)
        base[name] = value;
}

} // namespace

const QSet<QString> &VornHTTPClient::nonSessionUnauthorizedCodes()
{
    // These 401 answers are not about the session, so a new token would not help. A code added
    // here makes check() report rejected instead of unauthorized, and exchange() then passes the
    // error on without a renewal.
    static const QSet<QString> codes{QString::fromLatin1("not_a_member"), QString::fromLatin1("invalid_credentials")};
    return codes;
}

// The fallback copies the member transport_, since the parameter has been moved from by then. This
// needs transport_ to be declared before streamTransport_ in the class.
VornHTTPClient::VornHTTPClient(VornEnvironment environment, std::shared_ptr<HTTPTransport> transport,
                               std::shared_ptr<HTTPTransport> streamTransport, std::shared_ptr<CredentialStore> credentials,
                               std::optional<QString> channel)
    : environment_(std::move(environment)), credentials_(std::move(credentials)),
      saveLog_(std::make_shared<CredentialSaveLog>()), transport_(std::move(transport)),
      streamTransport_(streamTransport ? std::move(streamTransport) : transport_)
{
    // Becomes part of the headers buildRequest() starts from; a header of the same name given with
    // a call replaces it.
    if (channel)
        defaultHeaders_[channelHeader] = *channel;
}

// Puts the new client straight into a shared_ptr. The coroutines call shared_from_this(), which
// throws std::bad_weak_ptr on an object that has no such owner.
std::shared_ptr<VornHTTPClient> VornHTTPClient::create(VornEnvironment environment, std::shared_ptr<HTTPTransport> transport,
                                                       std::shared_ptr<HTTPTransport> streamTransport,
                                                       std::shared_ptr<CredentialStore> credentials,
                                                       std::optional<QString> channel)
{
    return std::shared_ptr<VornHTTPClient>(new VornHTTPClient(std::move(environment), std::move(transport),
                                                              std::move(streamTransport), std::move(credentials),
                                                              std::move(channel)));
}

std::shared_ptr<VornHTTPClient> VornHTTPClient::live(VornEnvironment environment, std::shared_ptr<CredentialStore> credentials,
                                                     double requestTimeout, double resourceTimeout)
{
    // Two transports, because the limits differ: plain calls get the caller's, while a stream may
    // last 604800 s (7 days) in all with a request time-out of 60 s.
    return create(std::move(environment), URLSessionTransport::longTurn(requestTimeout, resourceTimeout),
                  URLSessionTransport::longTurn(60, 604800), std::move(credentials));
}

// Read from the store on each call and not cached here, so a token saved by a renewal is seen by
// the next request.
std::optional<QString> VornHTTPClient::accessToken() const
{
    if (auto tokens = credentials_->load())
        return tokens->accessToken;
    return std::nullopt;
}

// Says that tokens are stored, not that the server still accepts them.
bool VornHTTPClient::isSignedIn() const { return credentials_->load().has_value(); }

QByteArray VornHTTPClient::encodeBody(const JSONValue &value)
{
    // A value that cannot be encoded is reported as a VornError like other failures, and before
    // anything is sent.
    try {
        return value.data();
    } catch (const std::exception &error) {
        throw VornError::transport(QString::fromUtf8(error.what()));
    }
}

QByteArray VornHTTPClient::encodeWire(const nlohmann::ordered_json &value)
{
    // An indent of -1 gives compact output on one line, false leaves non-ASCII text as UTF-8, and
    // replace puts U+FFFD in place of invalid UTF-8, where the default handler would throw.
    const std::string text = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

HTTPRequest VornHTTPClient::buildRequest(QString method, const QUrl &url, HTTPHeaders headers,
                                         std::optional<QByteArray> body, std::optional<double> timeout,
                                         const std::optional<QString> &token, bool bodyIsSecret) const
{
    // Later layers win: the defaults, then the headers of the call, then the token, which replaces
    // an "Authorization" given by either.
    HTTPHeaders all = defaultHeaders_;
    layOver(all, headers);
    if (token)
        all[QString::fromLatin1("Authorization")] = QString::fromLatin1("Bearer ") + *token;
    // A credential, in a header or in the body, goes to https origins only (plain http only on
    // this machine).
    const bool carriesCredential = bodyIsSecret || std::any_of(all.begin(), all.end(), [](const auto &entry) {
        return isAuthorizationHeader(entry.first) || entry.first.compare(QString::fromLatin1("Cookie"), Qt::CaseInsensitive) == 0;
    });
    // Throws before the request exists, so nothing has been sent. bodyIsSecret brings in requests
    // whose credential is in the body, where the headers alone would not show it.
    if (carriesCredential && !VornEnvironment::isSecureOrigin(url))
        throw VornError::transport(QString::fromLatin1("the sign-in is only sent over a secure connection"));
    return HTTPRequest{std::move(method), url, std::move(all), std::move(body), timeout};
}

void VornHTTPClient::captureDoor(const HTTPResponse &response)
{
    if (response.status != 401 && response.status != 403)
        return;
    // A 401 or 403 that holds no door leaves lastDoor_ at its earlier value and calls no handler.
    auto door = VornDoor::from(response.status, response.body);
    if (!door)
        return;
    lastDoor_ = door;
    // The loop runs over a copy, so a handler may add or remove handlers without invalidating the
    // iteration. lastDoor_ is set before it, so handlers already see the new value.
    const auto handlers = doorHandlers_;
    for (const auto &handler : handlers)
        handler(*door);
}

void VornHTTPClient::check(const HTTPResponse &response)
{
    const int status = response.status;
    if (isSuccessStatus(status))
        return;
    // Comes before the code is looked for, so the whole body is kept as the error's text.
    if (status == 402)
        throw VornError::paymentRequired(QString::fromUtf8(response.body));
    if (status == 401) {
        // Decides whether exchange() renews the token: a 401 with no readable code throws
        // unauthorized and leads to a renewal, while a 401 with "not_a_member" becomes
        // rejected(401) and does not.
        if (isSessionFailure(response))
            throw VornError::unauthorized();
        if (auto code = errorCode(response.body))
            throw VornError::rejected(401, *code);
        throw VornError::unauthorized();
    }
    // An empty code would tell the user nothing, so it counts as none. A 409 with {"error":
    // "run_active"} becomes rejected(409, "run_active"); a 500 with an HTML body becomes
    // http(500).
    if (auto code = errorCode(response.body); code && !code->isEmpty())
        throw VornError::rejected(status, *code);
    throw VornError::http(status);
}

bool VornHTTPClient::isSessionFailure(const HTTPResponse &response)
{
    if (response.status != 401)
        return false;
    // A missing code turns into an empty string, which is not in the set, so a bare 401 counts as
    // a session failure.
    return !nonSessionUnauthorizedCodes().contains(errorCode(response.body).value_or(QString()));
}

QString VornHTTPClient::describe(const DecodingError &error) { return QString::fromUtf8(error.what()); }

QCoro::Task<HTTPResponse> VornHTTPClient::perform(QString method, QString path, QueryPairs query, HTTPHeaders headers,
                                                  std::optional<QByteArray> body, std::optional<QString> token,
                                                  bool bodyIsSecret)
{
    // Keeps the client alive across the co_await even if the caller lets go of it. The parameters
    // are taken by value for the same reason: they live in the coroutine's frame.
    auto self = shared_from_this();
    HTTPRequest request = buildRequest(std::move(method), environment_.url(path, query), std::move(headers),
                                       std::move(body), std::nullopt, token, bodyIsSecret);
    HTTPResponse response;
    try {
        response = co_await transport_->perform(std::move(request));
    } catch (...) {
        throw VornError::from(std::current_exception());
    }
    // Must come before check(), which throws for the 401 and 403 answers that can hold a door.
    captureDoor(response);
    check(response);
    co_return response;
}

QCoro::Task<std::optional<QString>> VornHTTPClient::repairToken(std::optional<QString> sent)
{
    auto self = shared_from_this();
    const auto stored = accessToken();
    // Another call may have renewed the token while this one was on its way. If "A" was sent and
    // the store now holds "B", "B" is used with no further renewal; if it still holds "A", a
    // renewal is needed.
    if (stored && stored != sent)
        co_return stored;
    co_return co_await refreshedAccessToken();
}

QCoro::Task<HTTPResponse> VornHTTPClient::exchange(QString method, QString path, QueryPairs query, HTTPHeaders headers,
                                                   std::optional<QByteArray> body, bool authenticated, bool allowRefresh,
                                                   bool bodyIsSecret)
{
    auto self = shared_from_this();
    const std::optional<QString> token = authenticated ? accessToken() : std::nullopt;
    try {
        // The arguments are copied, not moved, because the second try below needs them again.
        co_return co_await perform(method, path, query, headers, body, token, bodyIsSecret);
    } catch (const VornError &error) {
        // The handler ends without repairing anything because co_await is not allowed inside a
        // catch block; the renewal follows after it. Other errors, rejected(401) among them, go
        // straight to the caller.
        if (error.kind() != VornError::Kind::unauthorized || !authenticated || !allowRefresh)
            throw;
    }
    // Repaired once: a second refusal reaches the caller.
    const std::optional<QString> fresh = co_await repairToken(token);
    if (!fresh)
        throw VornError::unauthorized();
    co_return co_await perform(method, path, query, headers, body, fresh, bodyIsSecret);
}

QCoro::Task<> VornHTTPClient::sendEmpty(QString method, QString path, QueryPairs query, std::optional<JSONValue> body,
                                        bool authenticated)
{
    auto self = shared_from_this();
    // EmptyResponse::decode() does not look at its decoder, so the fields of the answer do not
    // matter.
    co_await send<EmptyResponse>(std::move(method), std::move(path), std::move(query), std::move(body), authenticated, true);
}

QCoro::Task<HTTPResponse> VornHTTPClient::performAnyStatus(QString method, QString path, HTTPHeaders headers,
                                                           std::optional<QByteArray> body, std::optional<double> timeout,
                                                           std::optional<QString> token)
{
    auto self = shared_from_this();
    // Removes the caller's own sign-in before buildRequest() adds the token, so the token argument
    // decides which one is sent.
    std::erase_if(headers, [](const auto &entry) { return isAuthorizationHeader(entry.first); });
    HTTPRequest request =
        buildRequest(std::move(method), environment_.url(path), std::move(headers), std::move(body), timeout, token);
    try {
        // Neither captureDoor() nor check() runs here: a 401 or 500 is returned as a response, and
        // only a failure to get one throws.
        co_return co_await transport_->perform(std::move(request));
    } catch (...) {
        throw VornError::from(std::current_exception());
    }
}

QCoro::Task<HTTPResponse> VornHTTPClient::exchangeAnyStatus(QString method, QString path, HTTPHeaders headers,
                                                            std::optional<QByteArray> body, bool authenticated,
                                                            bool allowRefresh, std::optional<double> timeout)
{
    auto self = shared_from_this();
    const std::optional<QString> token = authenticated ? accessToken() : std::nullopt;
    HTTPResponse first = co_await performAnyStatus(method, path, headers, body, timeout, token);
    if (!authenticated || !allowRefresh || !isSessionFailure(first))
        co_return first;
    const std::optional<QString> fresh = co_await repairToken(token);
    // Where exchange() throws, this hands back the first 401, so the caller still sees the
    // server's answer.
    if (!fresh)
        co_return first;
    co_return co_await performAnyStatus(method, path, headers, body, timeout, fresh);
}

QCoro::Task<HTTPResponse> VornHTTPClient::performUnauthenticated(HTTPRequest request)
{
    // The request goes out as the caller built it, minus "Authorization": default headers are not
    // added and the status is not checked.
    auto self = shared_from_this();
    std::erase_if(request.headers, [](const auto &entry) { return isAuthorizationHeader(entry.first); });
    try {
        co_return co_await transport_->perform(std::move(request));
    } catch (...) {
        throw VornError::from(std::current_exception());
    }
}

QCoro::Task<RawDownload> VornHTTPClient::download(QString path, QueryPairs query)
{
    auto self = shared_from_this();
    HTTPHeaders headers;
    headers[QString::fromLatin1("Accept")] = QString::fromLatin1("*/*");
    // Goes through exchange(), so a download gets the same renewal and errors as other calls, and
    // its body is complete before this resumes.
    HTTPResponse response = co_await exchange(QString::fromLatin1("GET"), std::move(path), std::move(query),
                                              std::move(headers), std::nullopt, true, true);
    co_return RawDownload{response.body, Multipart::filename(response.header(QString::fromLatin1("Content-Disposition"))),
                          response.header(QString::fromLatin1("Content-Type"))};
}

// The outcome of the save goes to saveLog_ and is not returned, so refreshTokens() hands on its
// tokens without looking at it.
void VornHTTPClient::saveCredentials(const VornTokens &tokens) { saveLog_->record(credentials_->saveReporting(tokens)); }

QCoro::Task<std::optional<QString>> VornHTTPClient::refreshedAccessToken()
{
    auto self = shared_from_this();
    // The work holds the client weakly, so a work object kept in the client's own gate would not
    // keep the client alive in a cycle.
    std::weak_ptr<VornHTTPClient> weak = self;
    // Built as a named value: GCC 12 destroys some temporaries of a co_await expression twice.
    RefreshGate::Work work = [weak]() -> QCoro::Task<std::optional<QString>> {
        // A plain function body, not a coroutine lambda: the lambda object dies before the work ends.
        if (auto client = weak.lock())
            return client->performRefresh();
        // This lambda may be a coroutine because it captures nothing, so its frame needs nothing
        // from the lambda object.
        return []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }();
    };
    std::optional<QString> token = co_await refreshGate_.refreshOnce(std::move(work));
    co_return token;
}

QCoro::Task<std::optional<QString>> VornHTTPClient::performRefresh()
{
    auto self = shared_from_this();
    const auto tokens = credentials_->load();
    if (!tokens)
        co_return std::nullopt;
    // Carries the error out of the catch block; it is optional because VornError has no default
    // constructor.
    std::optional<VornError> failure;
    try {
        const VornTokens fresh = co_await refreshTokens(tokens->refreshToken);
        co_return fresh.accessToken;
    } catch (...) {
        failure = VornError::from(std::current_exception());
    }
    // A 400 with "invalid_refresh_token" counts as refused because of its code, and a 401 counts
    // whatever its code. A 500 without a code arrives as Kind::http and does not.
    const bool refused =
        (failure->kind() == VornError::Kind::rejected &&
         (failure->status() == 401 || failure->text() == u"invalid_refresh_token" || failure->text() == u"unknown_user")) ||
        failure->kind() == VornError::Kind::unauthorized;
    // Only the platform's refusal of the refresh token ends the session; a network failure, a
    // server error or an unreadable answer leaves the sign-in for the next attempt.
    if (refused) {
        // Cleared before the notification is posted, so an observer that asks isSignedIn() gets
        // false.
        credentials_->clear();
        NotificationCenter::defaultCenter().post(sessionExpiredNotification);
    }
    co_return std::nullopt;
}

QCoro::Task<VornTokens> VornHTTPClient::refreshTokens(QString refreshToken)
{
    auto self = shared_from_this();
    const QByteArray body = encodeBody(JSONValue::object({{QString::fromLatin1("refresh_token"), JSONValue(refreshToken)}}));
    HTTPHeaders headers;
    headers[QString::fromLatin1("Accept")] = QString::fromLatin1("application/json");
    headers[QString::fromLatin1("Content-Type")] = QString::fromLatin1("application/json");
    // Sent directly and not through exchange(), where a 401 would start a renewal from within the
    // renewal. The last argument marks the body as secret, since no header shows that it holds the
    // refresh token.
    HTTPRequest request = buildRequest(QString::fromLatin1("POST"), environment_.url(QString::fromLatin1("/api/auth/refresh")),
                                       std::move(headers), body, std::nullopt, std::nullopt, true);
    HTTPResponse response;
    try {
        response = co_await transport_->perform(std::move(request));
    } catch (...) {
        throw VornError::from(std::current_exception());
    }
    captureDoor(response);
    check(response);
    const VornTokens tokens = decode<VornTokens>(response.body);
    // Reached only after the answer has been checked and decoded, so a failed renewal leaves the
    // stored tokens as they were. Saving before returning lets the next accessToken() find the new
    // one.
    saveCredentials(tokens);
    co_return tokens;
}

} // namespace VornAPIKit
