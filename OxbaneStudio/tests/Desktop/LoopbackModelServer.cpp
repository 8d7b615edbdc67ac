#include "LoopbackModelServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <fcntl.h>

namespace OxbaneStudioDesktop {

namespace {

// A request is small here; anything past this is not one the studio sends.
constexpr size_t requestLimit = 1 << 20;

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

} // namespace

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

bool LoopbackModelServer::waitForChat(std::chrono::milliseconds limit)
{
    std::unique_lock guard(lock_);
    return arrived_.wait_for(guard, limit, [this] { return !chats_.empty(); });
}

bool LoopbackModelServer::waitForModelList(std::chrono::milliseconds limit)
{
    std::unique_lock guard(lock_);
    return arrived_.wait_for(guard, limit, [this] { return modelLists_ > 0; });
}

void LoopbackModelServer::serve()
{
    for (;;) {
        pollfd watched[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0)
            continue;
        if (watched[1].revents)
            return;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        answer(client);
        ::close(client);
    }
}

void LoopbackModelServer::answer(int client)
{
    // The head, then as much body as Content-Length says.
    std::string request;
    size_t headEnd = std::string::npos;
    size_t length = 0;
    char buffer[4096];
    for (;;) {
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
        sendAll(client, response("200 OK", "text/event-stream",
                                 "data: {\"choices\":[{\"delta\":{\"content\":\"Done.\"}}]}\n\n"
                                 "data: {\"choices\":[{\"delta\":{},\"finish_reason\":\"stop\"}]}\n\n"
                                 "data: [DONE]\n\n"));
        return;
    }
    sendAll(client, response("404 Not Found", "text/plain", "not here\n"));
}

} // namespace OxbaneStudioDesktop
