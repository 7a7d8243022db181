#!/usr/bin/env bash
# make run: until the viewer window exists, describe the bundled demo record.
set -euo pipefail
build=${1:-build}
demo="$build/share/demo.segd"
if [[ -x "$build/bin/varnel" && -f "$demo" ]]; then
    "$build/bin/varnel" info "$demo"
else
    echo "Varnel is built in $build/bin. Run 'make test' to run the test suite."
fi
