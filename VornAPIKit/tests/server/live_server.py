"""A scripted loopback server for the live platform client's tests: event streams, token refresh
and multi-part uploads, on two ports (two origins).

Prints "PORTS <first> <second>" once both listen, then serves until its standard input closes.
/__reset clears the state and sets the script; /__log answers the log; /__state the counters.
"""
import base64
import hashlib
import json
import socket
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

lock = threading.RLock()
state = {}
stream_refused = threading.Event()


def reset(script):
    ports = state.get("ports", [])
    state.clear()
    state.update({"log": [], "script": script, "refresh_count": 0, "connections": 0, "closed": [],
                  "in_flight": 0, "max_in_flight": 0, "attempts": {}, "parts": {}, "failures": {},
                  "deletes": [], "ports": ports})
    stream_refused.clear()
    for number, statuses in script.get("fail", {}).items():
        state["failures"][int(number)] = list(statuses)


reset({})


def digest_of(parts):
    """The SHA-256 of the parts in order, without joining them: a joined 60 MB copy cost ten times
    the hash itself, and on a loaded machine held the answer back for seconds."""
    digest = hashlib.sha256()
    for number in sorted(parts):
        digest.update(parts[number])
    return digest.hexdigest()


def script(key, default=None):
    with lock:
        return state["script"].get(key, default)


def change_frames(first, count, entities):
    out = []
    for seq in range(first, first + count):
        entity = entities[(seq - first) % len(entities)]
        if entity == "notification":
            out.append('event: notification\ndata: {"seq":%d,"kind":"notification.created","id":"n%d"}\n\n' % (seq, seq))
            continue
        out.append('event: change\ndata: {"seq":%d,"kind":"%s.updated","entity":"%s","id":"x%d"}\n\n'
                   % (seq, entity, entity, seq))
    return "".join(out).encode()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    def answer(self, status, body=b"", content_type="application/json"):
        if isinstance(body, (dict, list)):
            body = json.dumps(body).encode()
        elif isinstance(body, str):
            body = body.encode()
        self.send_response(status)
        if content_type:
            self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def bearer_ok(self):
        return self.headers.get("Authorization") == "Bearer " + script("access", "new-access")

    def handle_any(self):
        if self.command == "PUT" and "/parts/" in self.path:
            # A part is in flight from its head to its answer. Counting only from the end of its
            # body would make the count depend on how fast the machine moves the bytes: under load
            # three parts sent together can finish arriving further apart than the server holds one.
            with lock:
                state["in_flight"] += 1
                state["max_in_flight"] = max(state["max_in_flight"], state["in_flight"])
        data = self.read_body()
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qsl(url.query, keep_blank_values=True)
        path = url.path
        if path == "/__reset":
            with lock:
                reset(json.loads(data or b"{}"))
            return self.answer(200, {})
        if path == "/__log":
            with lock:
                return self.answer(200, {"log": state["log"], "refresh_count": state["refresh_count"]})
        if path == "/__state":
            with lock:
                parts = state["parts"]
                return self.answer(200, {"connections": state["connections"], "closed": state["closed"],
                                         "max_in_flight": state["max_in_flight"], "attempts": state["attempts"],
                                         "received": sum(len(p) for p in parts.values()), "sha256": digest_of(parts),
                                         "deletes": state["deletes"], "refresh_count": state["refresh_count"]})
        with lock:
            state["log"].append({"method": self.command, "path": self.path, "query": query,
                                 "port": self.server.server_port, "time": time.monotonic(),
                                 "headers": [[k, v] for k, v in self.headers.items()],
                                 "body": base64.b64encode(data[:65536]).decode()})

        if path == "/api/auth/refresh":
            with lock:
                state["refresh_count"] += 1
            if script("refresh_after_stream_401"):
                stream_refused.wait(20)
            time.sleep(float(script("refresh_delay", 0.3)))
            return self.answer(200, {"access_token": script("access", "new-access"),
                                     "refresh_token": "new-refresh", "expires_at": 2000000000})
        if path == "/api/protected":
            return self.answer(200, {"ok": True}) if self.bearer_ok() else self.answer(401, {"error": "token_expired"})
        if path == "/api/events/stream":
            return self.stream()
        if path == "/api/files/uploads" and self.command == "POST":
            return self.open_upload(json.loads(data))
        if path.startswith("/api/files/uploads/") and path.endswith("/complete"):
            return self.complete()
        if path.startswith("/api/files/uploads/") and self.command == "DELETE":
            with lock:
                state["deletes"].append(path)
            return self.answer(200, {})
        if self.command == "PUT" and "/parts/" in path:
            return self.part(int(path.rsplit("/", 1)[1]), data)
        return self.answer(404, {"error": "not_found"})

    do_GET = do_POST = do_PUT = do_PATCH = do_DELETE = handle_any

    # Event streams: one entry of script["connections"] per connection, the last one repeating.
    def stream(self):
        with lock:
            index = state["connections"]
            state["connections"] += 1
            plans = state["script"].get("connections", [{}])
            plan = plans[min(index, len(plans) - 1)]
        if plan.get("refuse"):
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        if "require" in plan and self.headers.get("Authorization") != "Bearer " + plan["require"]:
            self.answer(401, {"error": "token_expired"})
            self.wfile.flush()
            stream_refused.set()
            return
        status = int(plan.get("status", 200))
        if status != 200:
            return self.answer(status, {"error": "unavailable"})
        body = base64.b64decode(plan.get("body64", "")) + plan.get("body", "").encode()
        if "frames" in plan:
            body += change_frames(plan.get("first", 1), plan["frames"], plan.get("entities", ["doc"]))
        self.send_response(200)
        self.send_header("Content-Type", "text/event-stream")
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()
        self.close_connection = True
        if plan.get("hold"):
            # Keep the answer open until the client goes away, and say when it did.
            try:
                while self.connection.recv(1):
                    pass
            except OSError:
                pass
            with lock:
                state["closed"].append(index)

    # Multi-part uploads
    def open_upload(self, request):
        size = request["size_bytes"]
        part_size = script("part_size", 5 * 1024 * 1024)
        count = max(1, -(-size // part_size))
        other = "http://127.0.0.1:%d" % state["ports"][1]
        urls = script("part_urls")
        parts = []
        for number in range(1, count + 1):
            if isinstance(urls, list):
                url = urls[min(number - 1, len(urls) - 1)]
            elif urls == "absolute":
                url = "%s/parts/up-1/%d" % (other, number)
            else:
                url = "/api/files/uploads/up-1/parts/%d" % number
            parts.append({"number": number, "url": url})
        return self.answer(200, {"upload_id": "up-1", "part_size": part_size, "part_count": count,
                                 "mode": "direct", "parts": parts})

    def part(self, number, data):
        with lock:
            state["attempts"].setdefault(str(number), []).append(time.monotonic())
            failures = state["failures"].get(number)
            status = failures.pop(0) if failures else 200
        time.sleep(float(script("part_delay", 0.05)))
        with lock:
            state["in_flight"] -= 1
            if status == 200 and not script("discard"):
                state["parts"][number] = data
        return self.answer(status, {} if status == 200 else {})

    def complete(self):
        with lock:
            parts = dict(state["parts"])
        return self.answer(200, {"id": "file-1", "public_path": "/files/file-1", "content_type": "video/mp4",
                                 "category": "video", "size_bytes": sum(len(p) for p in parts.values()),
                                 "created_at": "2026-01-01T00:00:00Z", "state": "processing", "sha256": digest_of(parts)})


class Server(ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 64

    def handle_error(self, request, client_address):
        # Clients that go away on purpose (a closed stream, a cancelled part) are part of the tests.
        if isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            return
        super().handle_error(request, client_address)


def main():
    servers = [Server(("127.0.0.1", 0), Handler) for _ in range(2)]
    state["ports"] = [s.server_port for s in servers]
    for server in servers:
        threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORTS %d %d" % tuple(state["ports"]), flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
