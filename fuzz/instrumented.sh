#!/bin/sh
# Fails when a shared library or module of a fuzz build carries no coverage counters: the fuzzer
# would then see nothing of the code a harness reaches through it.
# usage: instrumented.sh BUILD_DIR
set -eu
build=$1
missing=""
for library in "$build"/lib/*.so "$build"/modules/*.so; do
    [ -e "$library" ] || continue
    nm -D "$library" | grep -q '__sanitizer_cov_8bit_counters_init' || missing="$missing $library"
done
if [ -n "$missing" ]; then
    echo "not instrumented:$missing"
    exit 1
fi
