#!/usr/bin/env bash
# make run: the most useful thing the build can show right now.
set -euo pipefail
build=${1:-build}
echo "Varnel is built in $build/bin. Run 'make test' to run the test suite."
