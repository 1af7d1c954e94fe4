#!/usr/bin/env python3
"""Makes the servable folder of a browser build from what emscripten and the file packager made.

Usage: tools/web/package.py OUT   (called by tools/web/build.sh; OUT holds skarvers.js, .wasm, .data,
skarvers-data.js, and skarvers-late.data with its loader skarvers-late-data.js: what the page loads after
the first frame)

The program, the data package and its loader get content-hashed names (skarvers.1a2b3c4d5e6f.wasm), so a
host may let browsers keep them for a year; index.html, sw.js, manifest.webmanifest and config.json keep
their names and are asked for again each visit. index.html gets the hashed names and sizes and the store
script inlined; sw.js gets the list of this version's files. A gzipped copy of each file lies beside it
for tools/web/serve.py. config.json is written only when missing: it is the host's.
"""
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
HASHED = ["skarvers.js", "skarvers.wasm", "skarvers.data", "skarvers-data.js", "skarvers-late.data", "skarvers-late-data.js"]
OLD = re.compile(r"^(skarvers[-a-z]*|icon-[0-9]+)\.[0-9a-f]{12}\.[a-z]+(\.gz)?$")
DEFAULT_CONFIG = {
    "score-service": "",
    "telemetry-service": "",
    "motd-base": "",
}


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()[:12]


def hashed_name(name, tag):
    stem, ext = os.path.splitext(name)
    return f"{stem}.{tag}{ext}"


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def gzip_copy(path):
    with open(path, "rb") as f:
        data = f.read()
    with open(path + ".gz", "wb") as f:
        f.write(gzip.compress(data, 9, mtime=0))


def icons(out):
    """The application icon at the sizes an installed web app wants; 256 alone without rsvg-convert."""
    made = []
    svg = os.path.join(ROOT, "assets-src", "icons", "skarvers.svg")
    for size in (192, 512):
        target = os.path.join(out, f"icon-{size}.png")
        if shutil.which("rsvg-convert") and os.path.isfile(svg):
            subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", target, svg], check=True)
            made.append((size, target))
    if not made:
        target = os.path.join(out, "icon-256.png")
        shutil.copyfile(os.path.join(ROOT, "assets", "Icons", "skarvers.png"), target)
        made.append((256, target))
    result = []
    for size, path in made:
        name = hashed_name(os.path.basename(path), digest(path))
        os.replace(path, os.path.join(out, name))
        result.append((size, name))
    return result


def main():
    out = os.path.abspath(sys.argv[1])
    for entry in os.listdir(out):  # the hashed files of earlier builds
        if OLD.match(entry):
            os.remove(os.path.join(out, entry))

    files = {}
    for name in HASHED:
        source = os.path.join(out, name)
        target = hashed_name(name, digest(source))
        os.replace(source, os.path.join(out, target))
        files[name] = {"url": target, "size": os.path.getsize(os.path.join(out, target))}
    icon_files = icons(out)
    largest_icon = icon_files[-1][1]

    with open(os.path.join(HERE, "store.js"), encoding="utf-8") as f:
        store_js = f.read()
    with open(os.path.join(HERE, "shell.html"), encoding="utf-8") as f:
        page = f.read()
    page = (page.replace("@FILES@", json.dumps(files, sort_keys=True))
                .replace("@STORE_JS@", store_js)
                .replace("@ICON@", largest_icon))
    write(os.path.join(out, "index.html"), page)

    manifest = {
        "name": "Skarvers",
        "short_name": "Skarvers",
        "description": "A 3D arcade space shooter: turn, thrust and fire at drifting rocks.",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "any",
        "background_color": "#000000",
        "theme_color": "#000000",
        "icons": [{"src": name, "sizes": f"{size}x{size}", "type": "image/png", "purpose": "any"}
                  for size, name in icon_files],
    }
    write(os.path.join(out, "manifest.webmanifest"), json.dumps(manifest, indent=1) + "\n")

    config = os.path.join(out, "config.json")
    if not os.path.exists(config):
        write(config, json.dumps(DEFAULT_CONFIG, indent=1) + "\n")

    # The service worker caches this version's files under a name made of all their hashes.
    cached = ["./", "index.html", "manifest.webmanifest"] + [f["url"] for f in files.values()] + [n for _, n in icon_files]
    version = hashlib.sha256(("".join(cached) + page).encode()).hexdigest()[:12]
    with open(os.path.join(HERE, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(cached))
    write(os.path.join(out, "sw.js"), worker)

    for entry in os.listdir(out):
        path = os.path.join(out, entry)
        if os.path.isfile(path) and not entry.endswith((".gz", ".png")):
            gzip_copy(path)
    for name, f in sorted(files.items()):
        gz = os.path.getsize(os.path.join(out, f["url"] + ".gz"))
        print(f"{f['size']:>9} {gz:>9} gz  {f['url']}")


if __name__ == "__main__":
    main()
