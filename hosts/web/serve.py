#!/usr/bin/env python3
"""Serves the built web page on 127.0.0.1 as a static host should
(tools/web.sh runs it; docs/building.md says what any host must set):

  - each file's type, .wasm as application/wasm and the app manifest as
    application/manifest+json;
  - the brotli or gzip copy the build made beside a file (NAME.br, NAME.gz),
    when the browser takes that encoding, with Content-Encoding, and
    Vary: Accept-Encoding on every file that has one;
  - an address with ?v=HASH (the build's name for one content of a file)
    kept by the browser for good (immutable); a ?v= that is not the file's
    content is not found, so no cache keeps the wrong file under it; every
    other address (index.html, the service worker, the manifest) asked
    again at each visit (no-cache), answered 304 while it has not changed.

    python3 hosts/web/serve.py [--port 8080] [--dir build-web/web] [--quiet]

--port 0 takes a free port; the first line printed gives the address. Each
answer is logged on stderr (unless --quiet) with the bytes of its body.
"""

import argparse
import hashlib
import http.server
import os
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
FOR_GOOD = "public, max-age=31536000, immutable"
EACH_VISIT = "no-cache"

_hashes = {}


def sha256_of(path):
    """The file's SHA-256 in hex, kept while its size and time of change stay."""
    st = os.stat(path)
    key = (path, st.st_size, st.st_mtime_ns)
    if key not in _hashes:
        h = hashlib.sha256()
        with open(path, "rb") as f:
            for block in iter(lambda: f.read(1 << 20), b""):
                h.update(block)
        _hashes[key] = h.hexdigest()
    return _hashes[key]


def accepted(header):
    """The encodings a request's Accept-Encoding takes (q above 0)."""
    taken = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = 1.0
        for p in params.split(";"):
            k, _, v = p.strip().partition("=")
            if k == "q":
                try:
                    q = float(v)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            taken.add(name.strip().lower())
    return taken


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    quiet = False
    server_version = "detective-page"
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        if not self.quiet:
            super().log_message(fmt, *args)

    def log_request(self, code="-", size="-"):
        pass  # each answer is logged once it is sent, with the bytes of its body

    def sent(self, code, size, encoding=None):
        self.log_message('"%s" %s %s %s', self.requestline, code, size, encoding or "identity")

    def do_HEAD(self):
        self.answer(body=False)

    def do_GET(self):
        self.answer(body=True)

    def refuse(self, code):
        self.send_response(code)
        self.send_header("Content-Length", "0")
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.sent(code, 0)

    def answer(self, body):
        url = urllib.parse.urlsplit(self.path)
        name = urllib.parse.unquote(url.path).lstrip("/") or "index.html"
        root = os.path.realpath(self.root)
        path = os.path.realpath(os.path.join(root, name))
        if not path.startswith(root + os.sep) or not os.path.isfile(path) or path.endswith((".br", ".gz")):
            return self.refuse(404)
        version = urllib.parse.parse_qs(url.query).get("v", [None])[0]
        digest = sha256_of(path)
        if version is not None and not digest.startswith(version.lower()):
            return self.refuse(404)

        sent, encoding, variants = path, None, False
        takes = accepted(self.headers.get("Accept-Encoding"))
        for coding, suffix in ENCODINGS:
            if os.path.isfile(path + suffix):
                variants = True
                if encoding is None and coding in takes:
                    sent, encoding = path + suffix, coding
        tag = '"%s%s"' % (digest[:20], "-" + encoding if encoding else "")
        unchanged = tag in (self.headers.get("If-None-Match") or "")
        self.send_response(304 if unchanged else 200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        self.send_header("Cache-Control", FOR_GOOD if version is not None else EACH_VISIT)
        self.send_header("ETag", tag)
        if variants:
            self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        if unchanged:
            self.end_headers()
            self.sent(304, 0, encoding)
            return
        size = os.path.getsize(sent)
        self.send_header("Content-Length", str(size))
        self.end_headers()
        if body:
            with open(sent, "rb") as f:
                while True:
                    block = f.read(1 << 16)
                    if not block:
                        break
                    self.wfile.write(block)
        self.sent(200, size if body else 0, encoding)


def main(argv):
    parser = argparse.ArgumentParser(description="Serve the built web page on 127.0.0.1.")
    parser.add_argument("--port", type=int, default=8080, help="the port (0: any free one)")
    parser.add_argument("--dir", default="build-web/web", help="the page's folder")
    parser.add_argument("--quiet", action="store_true", help="no line for each request")
    args = parser.parse_args(argv)
    if not os.path.isfile(os.path.join(args.dir, "index.html")):
        print("serve.py: no web page in %s (build it with tools/web.sh --build-only)" % args.dir, file=sys.stderr)
        return 1
    Handler.root = args.dir
    Handler.quiet = args.quiet
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    print("serving the game on http://127.0.0.1:%d/ (Ctrl-C stops)" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
