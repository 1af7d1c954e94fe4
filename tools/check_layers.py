#!/usr/bin/env python3
"""Fails on any #include that points up the layer order of tools/layers.txt, or out of engine/.

Usage: tools/check_layers.py [ROOT]   (ROOT defaults to the repository this script lives in)
Prints one line per offending include, as FILE:LINE: message, and exits 1 if there is any.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCES = ('.h', '.hpp', '.cpp', '.cc', '.inl')


def read_layers(root):
    with open(os.path.join(root, 'tools', 'layers.txt'), encoding='utf-8') as f:
        return [line.strip() for line in f if line.strip() and not line.startswith('#')]


def sources(root, folder):
    for base, _, files in os.walk(os.path.join(root, folder)):
        for name in sorted(files):
            if name.endswith(SOURCES):
                yield os.path.join(base, name)


def includes(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1)


def check(root):
    layers = read_layers(root)
    rank = {folder: i for i, folder in enumerate(layers)}
    problems = []
    for path in sources(root, 'engine'):
        for number, target in includes(path):
            top = target.split('/', 1)[0]
            if top != 'engine' and (top in rank or target.startswith('..') or '/' in target):
                problems.append(f'{os.path.relpath(path, root)}:{number}: engine/ includes "{target}" from outside engine/')
    for folder in layers:
        for path in sources(root, folder):
            for number, target in includes(path):
                top = target.split('/', 1)[0]
                if top in rank and rank[top] > rank[folder]:
                    problems.append(f'{os.path.relpath(path, root)}:{number}: {folder}/ includes "{target}" '
                                    f'from the higher layer {top}/ (order: {" < ".join(layers)})')
                elif target.startswith('..'):
                    problems.append(f'{os.path.relpath(path, root)}:{number}: relative include "{target}"')
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f'{len(problems)} include(s) break the layer order', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
