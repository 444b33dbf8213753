#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1 for the web page, offering each file's .gz
twin, when there is one, to a browser that takes gzip: the page's data then
travels at about half its size. The unpacked size goes along in
X-Unpacked-Length, so that the page's loading line can still say "of N MB".

    scripts/web_serve.py PORT FOLDER
"""
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def send_head(self):
        path = self.translate_path(self.path)
        twin = path + ".gz"
        takes_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if not (takes_gzip and os.path.isfile(path) and os.path.isfile(twin)):
            return super().send_head()
        try:
            f = open(twin, "rb")
        except OSError:
            return super().send_head()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.send_header("X-Unpacked-Length", str(os.path.getsize(path)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return f


def main():
    port, folder = int(sys.argv[1]), sys.argv[2]
    handler = functools.partial(Handler, directory=folder)
    try:
        http.server.ThreadingHTTPServer(("127.0.0.1", port), handler).serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
