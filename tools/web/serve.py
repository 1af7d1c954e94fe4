#!/usr/bin/env python3
"""Serves a browser build (build-web/ by default) on http://127.0.0.1:PORT/ for trying it locally.

Usage: tools/web/serve.py [--port 8080] [--host 127.0.0.1] [FOLDER]
Sends the gzipped copy that tools/web/build.sh made of a file when the browser accepts gzip, and .wasm
as application/wasm, so the browser compiles it while it downloads. Nothing is cached by the browser.
"""
import argparse
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript', '.data': 'application/octet-stream'}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        gz = path + '.gz'
        if 'gzip' in self.headers.get('Accept-Encoding', '') and os.path.isfile(gz) and os.path.isfile(path):
            try:
                f = open(gz, 'rb')
            except OSError:
                return super().send_head()
            self.send_response(200)
            self.send_header('Content-Type', self.guess_type(path))
            self.send_header('Content-Encoding', 'gzip')
            self.send_header('Content-Length', str(os.fstat(f.fileno()).st_size))
            self.end_headers()
            return f
        return super().send_head()

    def end_headers(self):
        self.send_header('Cache-Control', 'no-store')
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
