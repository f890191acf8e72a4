#!/bin/sh
# Fails when plugin-host or a host library defines a symbol that a module defines too: the host
# links no module code. Left out: what every linked file carries (start-up code, the compiler's
# clones and local labels, sanitizer and coverage helpers) and names local to one file.
# usage: nomodulesymbols.sh BUILD_DIR
set -eu
build=$1
defined() {
    nm -C --defined-only "$@" | awk '$2 ~ /^[TtDdBbRr]$/ { $1 = ""; $2 = ""; sub(/^  /, ""); print }' |
        grep -vE '^(std::|__gnu_cxx::|_|\.|DW\.ref\.|GCC_except_table|\(anonymous namespace\)::|asan\.|completed\.|constinit$|(de)?register_tm_clones$|frame_dummy$|sancov\.)' |
        grep -v ' \[clone ' | sort -u
}
modules=$(mktemp)
host=$(mktemp)
trap 'rm -f "$modules" "$host"' EXIT
defined $(find "$build"/modules -name '*.so' -o -name '*.dll') >"$modules"
defined "$build"/bin/plugin-host "$build"/lib/libhost_*.so >"$host"
shared=$(comm -12 "$modules" "$host")
if [ -n "$shared" ]; then
    echo "module symbols in plugin-host or the host libraries:"
    echo "$shared"
    exit 1
fi
