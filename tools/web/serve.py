#!/usr/bin/env python3
"""Serves a browser build (build-web/ by default) on http://127.0.0.1:PORT/ with the headers a real host
should send.

Usage: tools/web/serve.py [--port 8080] [--host 127.0.0.1] [FOLDER]

- compression: the gzipped copy tools/web/build.sh made of a file, when the browser accepts gzip
  (Content-Encoding: gzip, Vary: Accept-Encoding);
- cache lifetimes: files with a content hash in their name (skarvers.1a2b3c4d5e6f.wasm) for a year and
  immutable; index.html, sw.js, manifest.webmanifest and config.json revalidated on every visit
  (Cache-Control: no-cache, answered 304 when unchanged), so a new build is seen at once;
- types: .wasm as application/wasm (compiled while it downloads), .webmanifest as a manifest;
- the service worker's scope: sw.js may control its own folder (Service-Worker-Allowed).
"""
import argparse
import email.utils
import functools
import http.server
import os
import re
import sys

HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")
REVALIDATED = ("index.html", "sw.js", "manifest.webmanifest", "config.json")
YEAR = 365 * 24 * 3600


def cache_control(path):
    name = os.path.basename(path)
    if HASHED.search(name):
        return f"public, max-age={YEAR}, immutable"
    if name in REVALIDATED:
        return "no-cache"
    return "public, max-age=3600"


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript', '.data': 'application/octet-stream',
                      '.webmanifest': 'application/manifest+json', '.json': 'application/json'}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split('?', 1)[0].endswith('/'):
                return super().send_head()  # the redirect to the folder's address
            path = os.path.join(path, 'index.html')
        self.file_path = path
        gz = path + '.gz'
        if 'gzip' not in self.headers.get('Accept-Encoding', '') or not (os.path.isfile(gz) and os.path.isfile(path)):
            return super().send_head()
        try:
            f = open(gz, 'rb')
        except OSError:
            return super().send_head()
        stat = os.fstat(f.fileno())
        since = self.headers.get('If-Modified-Since')
        if since and 'If-None-Match' not in self.headers:
            try:
                if int(stat.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                    f.close()
                    self.send_response(304)
                    self.end_headers()
                    return None
            except (TypeError, ValueError, OverflowError):
                pass
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', 'gzip')
        self.send_header('Content-Length', str(stat.st_size))
        self.send_header('Last-Modified', self.date_time_string(int(stat.st_mtime)))
        self.end_headers()
        return f

    def end_headers(self):
        path = getattr(self, 'file_path', None) or self.translate_path(self.path)
        self.send_header('Cache-Control', cache_control(path))
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('X-Content-Type-Options', 'nosniff')
        if os.path.basename(path) == 'sw.js':
            self.send_header('Service-Worker-Allowed', os.path.dirname(self.path.split('?', 1)[0]).rstrip('/') + '/')
        super().end_headers()

    def log_message(self, *args):
        if os.environ.get('SKARVERS_SERVE_LOG'):
            super().log_message(*args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('folder', nargs='?', default=os.path.join(os.path.dirname(__file__), '..', '..', 'build-web'))
    parser.add_argument('--port', type=int, default=8080)
    parser.add_argument('--host', default='127.0.0.1')
    options = parser.parse_args()
    if not os.path.isfile(os.path.join(options.folder, 'index.html')):
        sys.exit(f'no index.html in {options.folder}: run tools/web/build.sh first')
    handler = functools.partial(Handler, directory=options.folder)
    with http.server.ThreadingHTTPServer((options.host, options.port), handler) as server:
        print(f'Serving {os.path.abspath(options.folder)} on http://{options.host}:{server.server_address[1]}/', flush=True)
        server.serve_forever()


if __name__ == '__main__':
    main()
