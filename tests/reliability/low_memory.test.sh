#!/usr/bin/env bash
# The LowMemory tests under an allocator that answers null to anything over 64 MB, as a machine
# out of memory does. Only the sanitizer build can be told to do that.
set -uo pipefail
build="${1:?build folder}"
ldd "$build/test_reliability" 2>/dev/null | grep -q libasan || { echo "not a sanitizer build"; exit 77; }
ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1:max_allocation_size_mb=64 VARDEMONT_LOW_MEMORY=1 \
  "$build/test_reliability" --gtest_filter='LowMemory.*'
