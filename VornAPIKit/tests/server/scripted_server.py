"""A scripted HTTP server for the platform client's tests, on two loopback ports (two origins).

Prints "PORTS <first> <second>" once both listen, then serves until killed. Every request except
the /__ control paths is logged; /__log answers the log, /__reset clears it and sets the script.
"""
import base64
import gzip
import json
import socket
import struct
import sys
import threading
import zlib
import time
import urllib.parse
from email import policy
from email.parser import BytesParser
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

lock = threading.Lock()
# A gzip member whose header is fine and whose deflate data is not.
CORRUPT_GZIP = gzip.compress(b'{"ok": true}')[:10] + b"\xff" * 32


def gzip_bomb(cache={}):
    """100 MiB of one byte: a few hundred kilobytes on the wire, far past any decompression limit."""
    if "bomb" not in cache:
        packer = zlib.compressobj(6, zlib.DEFLATED, 31)
        block = b"0" * (1 << 20)
        cache["bomb"] = b"".join(packer.compress(block) for _ in range(100)) + packer.flush()
    return cache["bomb"]


def multipart_parts(content_type, data):
    message = BytesParser(policy=policy.HTTP).parsebytes(
        b"Content-Type: " + content_type.encode() + b"\r\n\r\n" + data)
    parts = []
    for part in message.iter_parts():
        parts.append({
            "headers": [[k, str(v)] for k, v in part.items()],
            "name": part.get_param("name", header="content-disposition"),
            "filename": part.get_param("filename", header="content-disposition"),
            "content_type": part.get("Content-Type"),
            "data": base64.b64encode(part.get_payload(decode=True) or b"").decode(),
        })
    return {"multipart": message.is_multipart(), "boundary": message.get_boundary(), "parts": parts}


def media_page(offset, count, following):
    """One page of a media listing: `count` items from `offset` on, with the next offset the script
    asks for ("grow": right after this page; a number: that number; none: the last page)."""
    key = ("media", offset, count, json.dumps(following))
    with lock:
        if key in generated:
            return generated[key]
    items = []
    for i in range(offset, offset + count):
        item = {"id": "m-%d" % i, "kind": "image" if i % 3 == 0 else "file",
                "family": ["image", "video", "audio", "file"][i % 4], "title": "Take %d" % i,
                "original_filename": "take-%d.wav" % i, "content_type": "audio/wav", "size_bytes": 1000 + i,
                "created_at": "2026-10-10T08:00:00Z", "created_by": "u-%d" % (i % 3), "state": "ready",
                "public_path": "/files/m-%d/file" % i, "thumb_path": None,
                "used_by": [{"site_id": "s-1", "site_name": "Harbex"}] if i % 5 == 0 else [],
                "permissions": {"visibility": "workspace", "workspace_access": "edit"},
                "duration_ms": 185000 + i, "sample_rate": 48000, "bit_depth": 24, "channels": 2}
        if i % 2:
            item["analysis"] = {"tags": ["tides", "harbor", "t%d" % (i % 7)], "description": "Item %d by the harbor" % i,
                                "text": None, "analyzed_at": "2026-10-10T08:01:00Z"}
        items.append(item)
    page = {"media": items}
    if following == "grow":
        page["next_offset"] = offset + count
    elif following is not None:
        page["next_offset"] = following
    body = json.dumps(page).encode()
    with lock:
        generated[key] = body
    return body


def reset(connection):
    """Ends the connection with a TCP reset instead of an orderly close."""
    connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    connection.close()
state = {"log": [], "refresh_count": 0, "script": {}}
generated = {}


def script(key, default=None):
    with lock:
        return state["script"].get(key, default)


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    def answer(self, status, body=b"", headers=None, content_type="application/json"):
        if isinstance(body, (dict, list)):
            body = json.dumps(body).encode()
        elif isinstance(body, str):
            body = body.encode()
        self.send_response(status)
        if content_type:
            self.send_header("Content-Type", content_type)
        for name, value in (headers or {}).items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        data = self.read_body()
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        path = url.path
        if path == "/__log":
            with lock:
                return self.answer(200, {"log": state["log"], "refresh_count": state["refresh_count"]})
        if path == "/__reset":
            with lock:
                state["log"] = []
                state["refresh_count"] = 0
                state["hits"] = {}
                state["script"] = json.loads(data or b"{}")
            return self.answer(200, {})
        entry = {
            "method": self.command,
            "path": self.path,
            "port": self.server.server_port,
            "headers": [[k, v] for k, v in self.headers.items()],
            "body": base64.b64encode(data).decode(),
        }
        if (self.headers.get("Content-Type") or "").startswith("multipart/"):
            # Read back as a mail reader would, so a body that only our own writer reads shows.
            entry["multipart"] = multipart_parts(self.headers["Content-Type"], data)
        with lock:
            state["log"].append(entry)

        if path == "/api/auth/refresh":
            with lock:
                state["refresh_count"] += 1
            time.sleep(float(script("refresh_delay", 0.3)))
            mode = script("refresh_mode", "ok")
            if mode == "ok":
                return self.answer(200, {"access_token": script("access", "new-access"),
                                         "refresh_token": "new-refresh", "expires_at": 2000000000})
            if mode == "redirect":
                return self.answer(int(script("redirect_status", 307)), b"", {"Location": script("redirect_to")})
            if mode == "drop":
                self.close_connection = True
                self.connection.shutdown(2)
                return
            status, body = mode.split(":", 1)
            return self.answer(int(status), body)
        if path == "/api/protected":
            if self.headers.get("Authorization") == "Bearer " + script("accept", script("access", "new-access")):
                return self.answer(200, {"ok": True})
            return self.answer(401, {"error": "token_expired"})
        media = script("media")
        if path == "/api/media" and media:
            return self.answer(200, media_page(int(query.get("offset", "0")), int(media.get("items", 1)),
                                               media.get("next", "grow")))
        routes = script("routes", {})
        if path in routes:
            route = routes[path]
            # A route with "then" answers its later hits from that list in turn, the last one
            # repeating: a run of writes to one path can fail part way.
            with lock:
                hit = state.setdefault("hits", {}).get(path, 0)
                state["hits"][path] = hit + 1
            turns = [route] + route.get("then", [])
            route = dict(turns[min(hit, len(turns) - 1)], **{k: route[k] for k in ("bearer",) if k in route})
            # A route that takes only one bearer token refuses any other as an expired session.
            if "bearer" in route and self.headers.get("Authorization") != "Bearer " + route["bearer"]:
                return self.answer(401, {"error": "token_expired"})
            # Status 0: the request was read whole and the connection is reset with no answer.
            if int(route.get("status", 200)) == 0:
                self.close_connection = True
                return reset(self.connection)
            return self.answer(int(route.get("status", 200)), route.get("body", ""), route.get("headers"),
                               content_type=route.get("type", "application/json"))
        if path == "/api/answer":
            return self.answer(int(query.get("status", "200")), query.get("body", ""),
                               content_type=query.get("type", "application/json"))
        if path == "/redirect":
            return self.answer(int(query.get("status", "302")), b"", {"Location": query["to"]})
        if path == "/echo" or path.startswith("/base/"):
            return self.answer(200, {"method": self.command, "path": self.path,
                                     "headers": [[k, v] for k, v in self.headers.items()],
                                     "body": base64.b64encode(data).decode()})
        agent_deltas = script("agent_deltas")
        if path == "/api/chat/dyra/agent" and agent_deltas:
            # One agent turn of that many delta frames and its done frame, made once per count and
            # sent in large writes, so that sending is not what a reader's speed is measured against.
            count = int(agent_deltas)
            with lock:
                body = generated.get(("agent", count))
                if body is None:
                    body = generated[("agent", count)] = (b'data: {"type":"delta","text":"riff "}\n\n' * count +
                                                          b'data: {"type":"done","output_tokens":%d,"strategy":"bench"}\n\n' % count)
            self.send_response(200)
            self.send_header("Content-Type", "text/event-stream")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            view = memoryview(body)
            try:
                for start in range(0, len(body), 1 << 20):
                    self.wfile.write(view[start:start + (1 << 20)])
            except OSError:
                pass
            return
        if path == "/sse-gen":
            # "count" events of "size" bytes of data each, with a declared length, in large writes.
            # Made once per shape, so that sending, not making, is what a reader's speed is measured against.
            shape = (int(query.get("count", "1")), int(query.get("size", "10")))
            with lock:
                body = generated.get(shape)
                if body is None:
                    body = generated[shape] = (b"data: " + b"x" * shape[1] + b"\n\n") * shape[0]
            self.send_response(200)
            self.send_header("Content-Type", "text/event-stream")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            view = memoryview(body)
            try:
                for start in range(0, len(body), 1 << 20):
                    self.wfile.write(view[start:start + (1 << 20)])
            except OSError:
                pass
            return
        if path == "/deep":
            depth = int(query.get("depth", "1"))
            return self.answer(200, b"[" * depth + b"]" * depth)
        if path == "/reset":
            # The request was read whole; the answer never comes.
            self.close_connection = True
            return reset(self.connection)
        if path == "/gzip":
            kind = query.get("kind", "ok")
            body = {"ok": gzip.compress(b'{"ok": true}'), "corrupt": CORRUPT_GZIP, "bomb": None}[kind] or gzip_bomb()
            return self.answer(int(query.get("status", "200")), body, {"Content-Encoding": "gzip"})
        if path == "/endless":
            # A JSON array that never closes, in 64 KiB writes, until the client goes away.
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            if "length" in query:
                self.send_header("Content-Length", query["length"])
            self.end_headers()
            filler = b"[" + b"0," * (32 << 10)
            # "limit" ends the body after exactly that many bytes.
            remaining = int(query.get("limit", "0")) or None
            try:
                while remaining is None or remaining > 0:
                    piece = filler if remaining is None else filler[:remaining]
                    self.wfile.write(piece)
                    if remaining is not None:
                        remaining -= len(piece)
                    filler = b"0," * (32 << 10)
            except OSError:
                pass
            self.close_connection = True
            return
        if path == "/stall":
            time.sleep(30)
            return
        if path == "/sse":
            body = base64.b64decode(script("sse", ""))
            chunk = int(script("chunk", 1))
            self.send_response(int(query.get("status", "200")))
            self.send_header("Content-Type", "text/event-stream")
            self.send_header("Connection", "close")
            framing = script("framing", "close")
            if framing == "chunked":
                self.send_header("Transfer-Encoding", "chunked")
            elif framing == "length":
                self.send_header("Content-Length", str(int(script("length", len(body)))))
            self.end_headers()
            self.wfile.flush()
            for start in range(0, len(body), chunk):
                piece = body[start:start + chunk]
                if framing == "chunked":
                    piece = b"%x\r\n%s\r\n" % (len(piece), piece)
                self.wfile.write(piece)
                self.wfile.flush()
                time.sleep(float(script("chunk_delay", 0)))
            if framing == "chunked" and not script("reset_after_body") and not script("unterminated"):
                self.wfile.write(b"0\r\n\r\n")
            if script("stall_after_body"):
                time.sleep(30)
            self.close_connection = True
            if script("reset_after_body"):
                reset(self.connection)
            return
        if path == "/upload":
            return self.answer(200, multipart_parts(self.headers["Content-Type"], data))
        if path == "/download":
            headers = {}
            if "disposition" in query:
                headers["Content-Disposition"] = query["disposition"]
            return self.answer(200, base64.b64decode(query.get("data", "")), headers, query.get("type"))
        return self.answer(404, {"error": "not_found"})

    do_GET = do_POST = do_PUT = do_PATCH = do_DELETE = handle_any


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # Clients that stop reading on purpose (a closed stream, a time-out) are part of the tests.
        if isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            return
        super().handle_error(request, client_address)


def main():
    servers = [Server(("127.0.0.1", 0), Handler) for _ in range(2)]
    for server in servers:
        threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORTS %d %d" % tuple(s.server_port for s in servers), flush=True)
    # Ends with the test: the test closes this process's standard input.
    sys.stdin.read()


if __name__ == "__main__":
    main()
