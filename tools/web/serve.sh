#!/usr/bin/env bash
# Serves build-web/ on http://127.0.0.1:8080/ (tools/web/serve.py --help for the options).
exec python3 "$(dirname "$0")/serve.py" "$@"
