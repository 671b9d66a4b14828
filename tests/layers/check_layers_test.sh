#!/usr/bin/env bash
# scripts/check-layers on a small tree: includes downward and of other projects
# pass; upward, sideways and from a folder in no layer fail, naming the file.
set -euo pipefail
check=${1:?usage: check_layers_test.sh CHECK_LAYERS}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cd "$tree"
git init -q .
printf '# Layers\n\n```layers\nlow low2\nlow/inner\nhigh\n```\n' > ARCHITECTURE.md
mkdir -p low/inner low2 high other
echo '#pragma once' > low/a.h
echo '#pragma once' > low2/b.h
echo '#pragma once' > high/c.h
printf '#include "low/a.h"\n#include "a.h"\n' > low/inner/d.cpp
printf '#include "low/a.h"\n#include "low2/b.h"\n#include "gtest/gtest.h"\n#include <vector>\n' > high/e.cpp
git add -A

fails=0
expect() {  # expect STATUS TEXT: the check's status and a line of its output
    local status=0 out
    out=$("$check" "$tree" 2>&1) || status=$?
    if [[ $status != "$1" ]] || ! grep -qF -- "$2" <<<"$out"; then
        echo "expected status $1 and \"$2\", got $status:"; echo "$out"; fails=1
    fi
}
expect 0 ""
printf '#include "high/c.h"\n' > low/f.cpp && git add low/f.cpp
expect 1 'low/f.cpp:1: includes "high/c.h" of high/, a higher layer than low/'
git rm -q -f low/f.cpp
printf '\n#include "low2/b.h"\n' > low/g.cpp && git add low/g.cpp
expect 1 'low/g.cpp:2: includes "low2/b.h" of low2/, in the same layer as low/'
git rm -q -f low/g.cpp
printf '#include "low/inner/../../high/c.h"\n' > low/inner/h.cpp && git add low/inner/h.cpp
expect 1 'low/inner/h.cpp:1: includes'
git rm -q -f low/inner/h.cpp
echo 'int x;' > other/i.cpp && git add other/i.cpp
expect 1 'other/i.cpp: its folder is in no layer'
exit $fails
