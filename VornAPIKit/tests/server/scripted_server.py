"""A scripted HTTP server for the platform client's tests, on two loopback ports (two origins).

Prints "PORTS <first> <second>" once both listen, then serves until killed. Every request except
the /__ control paths is logged; /__log answers the log, /__reset clears it and sets the script.
"""
import base64
import json
import sys
import threading
import time
import urllib.parse
from email import policy
from email.parser import BytesParser
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

lock = threading.Lock()
state = {"log": [], "refresh_count": 0, "script": {}}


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
                state["script"] = json.loads(data or b"{}")
            return self.answer(200, {})
        with lock:
            state["log"].append({
                "method": self.command,
                "path": self.path,
                "port": self.server.server_port,
                "headers": [[k, v] for k, v in self.headers.items()],
                "body": base64.b64encode(data).decode(),
            })

        if path == "/api/auth/refresh":
            with lock:
                state["refresh_count"] += 1
            time.sleep(float(script("refresh_delay", 0.3)))
            mode = script("refresh_mode", "ok")
            if mode == "ok":
                return self.answer(200, {"access_token": script("access", "new-access"),
                                         "refresh_token": "new-refresh", "expires_at": 2000000000})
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
        if path == "/api/answer":
            return self.answer(int(query.get("status", "200")), query.get("body", ""),
                               content_type=query.get("type", "application/json"))
        if path == "/redirect":
            return self.answer(int(query.get("status", "302")), b"", {"Location": query["to"]})
        if path == "/echo" or path.startswith("/base/"):
            return self.answer(200, {"method": self.command, "path": self.path,
                                     "headers": [[k, v] for k, v in self.headers.items()],
                                     "body": base64.b64encode(data).decode()})
        if path == "/stall":
            time.sleep(30)
            return
        if path == "/sse":
            body = base64.b64decode(script("sse", ""))
            chunk = int(script("chunk", 1))
            self.send_response(int(query.get("status", "200")))
            self.send_header("Content-Type", "text/event-stream")
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.flush()
            for start in range(0, len(body), chunk):
                self.wfile.write(body[start:start + chunk])
                self.wfile.flush()
                time.sleep(float(script("chunk_delay", 0)))
            if script("stall_after_body"):
                time.sleep(30)
            self.close_connection = True
            return
        if path == "/upload":
            content_type = self.headers["Content-Type"]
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
            return self.answer(200, {"multipart": message.is_multipart(),
                                     "boundary": message.get_boundary(), "parts": parts})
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
