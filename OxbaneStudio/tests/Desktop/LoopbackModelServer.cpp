/*
 * One accept thread hands each connection to a thread that reads a single HTTP request, answers it
 * and closes. Received chats and the text to answer with pass between these threads and the test's
 * under one mutex, and a condition variable wakes a test that waits for a request. Stopping goes
 * through a pipe whose one byte is never read, so it ends the accept loop and each poll an
 * answering thread waits in. The accept thread joins the answering threads before it ends, so
 * joining it ends them all.
 */
#include "LoopbackModelServer.h"

#include "LoudnessKit/JSONText.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fcntl.h>

namespace OxbaneStudioDesktop {

namespace {

// A request is small here; anything past this is not one the studio sends.
constexpr size_t requestLimit = 1 << 20;

// One send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a connection the
// studio has closed into a failed send, where SIGPIPE would by default end the whole test process;
// the rest of the text is then dropped and the caller is not told.
void sendAll(int client, const std::string& text)
{
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = ::send(client, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += size_t(n);
    }
}

std::string response(const char* status, const char* type, const std::string& body)
{
    return std::string("HTTP/1.1 ") + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// The frames of a streamed answer of `text`, a delta of some `pieceBytes` each (never cutting a
// character), the stream's end last.
std::vector<std::string> frames(const std::string& text, size_t pieceBytes)
{
    std::vector<std::string> out;
    const size_t piece = pieceBytes ? pieceBytes : text.size();
    for (size_t at = 0; at < text.size();) {
        size_t end = std::min(text.size(), at + piece);
        // A byte of the form 10xxxxxx continues a UTF-8 character, so the cut moves on past it:
        // with pieces of 1 byte, "é" (C3 A9) would be cut at 1, where A9 & C0 is 80, and goes out
        // whole as 2 bytes.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
        out.push_back("data: {\"choices\":[{\"delta\":{\"content\":" + LoudnessKit::JSONText::quoted(std::string_view(text).substr(at, end - at)) + "}}]}\n\n");
        at = end;
    }
    out.push_back("data: {\"choices\":[{\"delta\":{},\"finish_reason\":\"stop\"}]}\n\ndata: [DONE]\n\n");
    return out;
}

} // namespace

void LoopbackModelServer::answerWith(std::string text, size_t pieceBytes, int pauseMs)
{
    std::lock_guard guard(lock_);
    answerText_ = std::move(text);
    pieceBytes_ = pieceBytes;
    pauseMs_ = pauseMs;
}

LoopbackModelServer::LoopbackModelServer()
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0)
        return;
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    where.sin_port = 0; // a free port
    socklen_t size = sizeof where;
    // The pipe is made last, so a failure in any of these calls leaves `wake_` at -1 and no thread
    // started: listening() is then false and the destructor has nothing to join or close.
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 || ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&where), &size) != 0 || ::pipe2(wake_, O_CLOEXEC) != 0) {
        ::close(listener_);
        listener_ = -1;
        return;
    }
    port_ = ntohs(where.sin_port);
    thread_ = std::thread([this] { serve(); });
}

LoopbackModelServer::~LoopbackModelServer()
{
    if (thread_.joinable()) {
        const char stop = 1;
        (void)::write(wake_[1], &stop, 1);
        thread_.join();
    }
    // Closed only after the join, since the threads poll these descriptors until they end.
    for (int fd : {listener_, wake_[0], wake_[1]})
        if (fd >= 0)
            ::close(fd);
}

std::string LoopbackModelServer::address() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> LoopbackModelServer::chats()
{
    std::lock_guard guard(lock_);
    return chats_;
}

// `count` is held against all chats since the server was made, not since this call: after one
// chat, waiting for the next means asking for 2.
bool LoopbackModelServer::waitForChats(size_t count, std::chrono::milliseconds limit)
{
    std::unique_lock guard(lock_);
    return arrived_.wait_for(guard, limit, [this, count] { return chats_.size() >= count; });
}

bool LoopbackModelServer::waitForModelList(std::chrono::milliseconds limit)
{
    std::unique_lock guard(lock_);
    return arrived_.wait_for(guard, limit, [this] { return modelLists_ > 0; });
}

void LoopbackModelServer::serve()
{
    std::vector<std::thread> answering;
    for (;;) {
        pollfd watched[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0)
            continue;
        // Looked at before the listener, so a stop wins over a connection that arrives at the same
        // moment.
        if (watched[1].revents)
            break;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // Each connection on a thread of its own: an answer still streaming to a chat the user left
        // does not hold the next chat's.
        answering.emplace_back([this, client] {
            answer(client);
            ::close(client);
        });
    }
    // The wake stays readable: every answer still going sees it and ends.
    for (std::thread& thread : answering)
        thread.join();
}

void LoopbackModelServer::answer(int client)
{
    // The head, then as much body as Content-Length says.
    std::string request;
    size_t headEnd = std::string::npos;
    size_t length = 0;
    char buffer[4096];
    for (;;) {
        // The 4 is the blank line that ends the head: a head of 100 bytes with Content-Length 20
        // is complete at 124. Without that header `length` stays 0 and the request ends with its
        // head.
        if (headEnd != std::string::npos && request.size() >= headEnd + 4 + length)
            break;
        // A connection that sends nothing more must not keep the server from stopping.
        pollfd watched[2] = {{client, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(watched, 2, -1) <= 0 || watched[1].revents)
            return;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0 || request.size() > requestLimit)
            return;
        request.append(buffer, size_t(n));
        if (headEnd == std::string::npos && (headEnd = request.find("\r\n\r\n")) != std::string::npos) {
            std::string head = request.substr(0, headEnd);
            // Header names may come in any case, so the search runs on a lower-case copy; the 15
            // below is the length of "content-length:", and strtoul skips a space after it.
            for (char& c : head)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            if (const size_t at = head.find("content-length:"); at != std::string::npos)
                length = std::strtoul(head.c_str() + at + 15, nullptr, 10);
        }
    }
    const std::string line = request.substr(0, request.find("\r\n"));
    const std::string body = request.substr(headEnd + 4, length);
    if (line.rfind("GET ", 0) == 0 && line.find("/v1/models") != std::string::npos) {
        {
            std::lock_guard guard(lock_);
            ++modelLists_;
        }
        // All are woken, because waiters for chats and for the model list share this condition
        // variable and each checks its own count.
        arrived_.notify_all();
        sendAll(client, response("200 OK", "application/json",
                                 std::string(R"({"object":"list","data":[{"id":")") + model + R"(","object":"model"}]})"));
        return;
    }
    if (line.rfind("POST ", 0) == 0 && line.find("/v1/chat/completions") != std::string::npos) {
        {
            std::lock_guard guard(lock_);
            chats_.push_back(body);
        }
        // Told before the answer goes out, so a test can act while the answer is still held or
        // streaming.
        arrived_.notify_all();
        if (holdsAnswers) {
            // The body's length promises more than is sent: the studio waits for the rest.
            const std::string first = std::string("data: {\"choices\":[{\"delta\":{\"content\":\"") + heldWords + "\"}}]}\n\n";
            const std::string whole = response("200 OK", "text/event-stream", first + std::string(4096, ' '));
            sendAll(client, whole.substr(0, whole.size() - 4096));
            pollfd watched[2] = {{client, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            while (::poll(watched, 2, -1) > 0 && !watched[1].revents && ::recv(client, buffer, sizeof buffer, 0) > 0) {
            }
            return;
        }
        std::string text;
        size_t pieceBytes = 0;
        int pauseMs = 0;
        {
            // Copied out so that the lock is not held while streaming, which would block chats()
            // and the other connections; a later answerWith() leaves this answer as it is.
            std::lock_guard guard(lock_);
            text = answerText_;
            pieceBytes = pieceBytes_;
            pauseMs = pauseMs_;
        }
        if (!text.empty()) {
            const std::vector<std::string> parts = frames(text, pieceBytes);
            std::string whole;
            for (const std::string& part : parts)
                whole += part;
            // Built over all the frames so that Content-Length covers them, then cut back to the
            // head: the frames follow one by one and add up to the promised length.
            const std::string head = response("200 OK", "text/event-stream", whole);
            sendAll(client, head.substr(0, head.size() - whole.size()));
            for (size_t i = 0; i < parts.size(); ++i) {
                // No pause comes before the first frame, but one does before the stream's end:
                // "abcdef" in pieces of 2 gives 3 deltas and the end, so 3 pauses.
                if (i > 0 && pauseMs > 0) {
                    // The pause, cut short by a studio that let go (or the server stopping).
                    pollfd watched[2] = {{client, POLLIN, 0}, {wake_[0], POLLIN, 0}};
                    if (::poll(watched, 2, pauseMs) > 0 && (watched[1].revents || ::recv(client, buffer, sizeof buffer, MSG_DONTWAIT) <= 0))
                        return;
                }
                sendAll(client, parts[i]);
            }
            return;
        }
        sendAll(client, response("200 OK", "text/event-stream",
                                 "data: {\"choices\":[{\"delta\":{\"content\":\"Done.\"}}]}\n\n"
                                 "data: {\"choices\":[{\"delta\":{},\"finish_reason\":\"stop\"}]}\n\n"
                                 "data: [DONE]\n\n"));
        return;
    }
    sendAll(client, response("404 Not Found", "text/plain", "not here\n"));
}

} // namespace OxbaneStudioDesktop
