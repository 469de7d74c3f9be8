#!/usr/bin/env python3
"""Serve a web build folder on loopback, as a static host for the game should.

Usage: tools/serve-web.py DIR [PORT]       (PORT 0: any free one; the first line says which)

A file with a NAME.gz beside it (tools/web-dist.py makes them) is sent gzipped to a browser that
accepts gzip. Every answer says Cache-Control: no-cache with a Last-Modified time: the browser may
keep each file but asks whether it changed (304 Not Modified when not), so a new build is picked up
at once and an unchanged file costs no download. The offline worker (sw.js) keeps its own copy.
Only the folder's own files are served: no listings, no paths outside it.
"""

import email.utils
import http.server
import os
import posixpath
import sys
import urllib.parse

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
         ".data": "application/octet-stream", ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml",
         ".png": "image/png", ".json": "application/json", ".txt": "text/plain; charset=utf-8"}


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def sent(self, status, size):
        # STICKBOX_SERVE_LOG=1: one line per answer with the bytes of its body (the browser test
        # counts what a visit transfers).
        if os.environ.get("STICKBOX_SERVE_LOG"):
            print("sent %s %d %d" % (urllib.parse.urlsplit(self.path).path, status, size), flush=True)

    def resolve(self):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        parts = [p for p in posixpath.normpath(path).split("/") if p not in ("", ".", "..")]
        if not parts:
            parts = ["stickbox.html"]
        full = os.path.join(self.root, *parts)
        real_root = os.path.realpath(self.root)
        if os.path.commonpath([os.path.realpath(full), real_root]) != real_root or not os.path.isfile(full):
            return None
        return full

    def do_HEAD(self):
        self.answer(head=True)

    def do_GET(self):
        self.answer(head=False)

    def answer(self, head):
        full = self.resolve()
        if full is None:
            body = b"not found\n"
            self.send_response(404)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if not head:
                self.wfile.write(body)
            self.sent(404, len(body))
            return
        send = full
        gz = full + ".gz"
        encodings = self.headers.get("Accept-Encoding", "")
        zipped = os.path.isfile(gz) and "gzip" in [e.split(";")[0].strip() for e in encodings.split(",")]
        if zipped:
            send = gz
        st = os.stat(full)
        modified = email.utils.formatdate(int(st.st_mtime), usegmt=True)
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                if int(st.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                    self.send_response(304)
                    self.send_header("Last-Modified", modified)
                    self.send_header("Cache-Control", "no-cache")
                    self.send_header("Vary", "Accept-Encoding")
                    self.end_headers()
                    self.sent(304, 0)
                    return
            except (TypeError, ValueError):
                pass
        size = os.path.getsize(send)
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(full)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(size))
        self.send_header("Last-Modified", modified)
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        if zipped:
            self.send_header("Content-Encoding", "gzip")
        self.end_headers()
        if head:
            return
        self.sent(200, size)
        with open(send, "rb") as f:
            while True:
                block = f.read(1 << 16)
                if not block:
                    break
                self.wfile.write(block)


def main(argv):
    if len(argv) not in (2, 3):
        raise SystemExit(__doc__)
    Handler.root = os.path.abspath(argv[1])
    port = int(argv[2]) if len(argv) == 3 else 8080
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    print("serving %s on http://127.0.0.1:%d/ port %d" % (Handler.root, server.server_address[1],
                                                          server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main(sys.argv)
