#!/usr/bin/python3
"""A local stand-in for the game's web services, for trying the online features by hand.

Listens on 127.0.0.1, answers every request and prints one JSON line per request to stdout
(method, path, and the form fields in the order they arrived). It answers
  GET  .../getbestx?gameid=ID   the best score posted for ID so far, as "Score:N", or ""
  POST .../logscore, .../logevent
  GET  .../motd/NAME            the file NAME from --motd-dir, or 404
Usage: tools/dev/recording_server.py [--port N] [--motd-dir DIR]
  then: build/skarvers --score-service http://127.0.0.1:N/ --telemetry-service http://127.0.0.1:N \\
                       --motd-base http://127.0.0.1:N/motd/
"""
import argparse
import http.server
import json
import os
import re
import sys
import urllib.parse

BEST = {}


class Handler(http.server.BaseHTTPRequestHandler):
    motd_dir = None

    def log_message(self, *args):
        pass

    def record(self, fields):
        print(json.dumps({"method": self.command, "path": self.path, "fields": fields}), flush=True)

    def answer(self, status, body=b""):
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        self.record(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        if url.path.endswith("/getbestx"):
            gameid = dict(urllib.parse.parse_qsl(url.query)).get("gameid", "")
            best = BEST.get(gameid)
            return self.answer(200, ("Score:%d" % best if best else "").encode())
        if "/motd/" in url.path and self.motd_dir:
            name = os.path.basename(url.path)
            path = os.path.join(self.motd_dir, name)
            if re.fullmatch(r"[A-Za-z0-9_.-]+", name) and os.path.isfile(path):
                with open(path, "rb") as f:
                    return self.answer(200, f.read())
        self.answer(404)

    def do_POST(self):
        length = min(int(self.headers.get("Content-Length", "0") or 0), 1 << 20)
        fields = urllib.parse.parse_qsl(self.rfile.read(length).decode("utf-8", "replace"), keep_blank_values=True)
        self.record(fields)
        if self.path.endswith("/logscore"):
            form = dict(fields)
            match = re.match(r"Score:(-?\d+)", form.get("appevent", ""))
            if match:
                gameid = form.get("gameid", "")
                BEST[gameid] = max(BEST.get(gameid, 0), int(match.group(1)))
        self.answer(200, b"ok")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("--motd-dir")
    args = parser.parse_args()
    Handler.motd_dir = args.motd_dir
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    print("listening on http://127.0.0.1:%d/" % server.server_port, file=sys.stderr, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
