#!/bin/sh
# Finds the test files that cannot share a compile unit with the other files
# of their program. The test build compiles each program's files in groups
# (cmake/Lumo.cmake, lumo_unity_tests); which files fall into one group
# changes as files come and go, so this compiles every program's files all
# in one unit, where any two files whose own helpers share a name meet, and
# prints the files named by the compiler's errors. Rename the helpers that
# meet for what their file tests, or move one that several files copy into
# the folder's fixture header; list a file under APART in its folder's
# lumo_test only as a last resort, with the reason beside it.
# Usage: tools/CheckUnityTests.sh [scratch build folder] (default build-unity-check)

set -u
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$source_dir/build-unity-check}
cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMO_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g0" -DLUMO_UNITY_TESTS=ON -DLUMO_UNITY_TESTS_BATCH=100000 > /dev/null || exit 1
objects=$(ninja -C "$build" -t targets all | sed -n 's#^\(tests/[^:]*/Unity/unity_[0-9]*_cxx\.cxx\.o\):.*#\1#p')
log=$build/unity-check.log
# Only the compile units: the libraries need not be built.
ninja -C "$build" -k 0 $objects > "$log" 2>&1
status=$?
files=$(grep -o "$source_dir/tests/[^:]*\.cpp:[0-9]*:[0-9]*: \(error\|note\)" "$log" |
  sed 's#:[0-9]*:[0-9]*: .*##; s#^'"$source_dir"'/##' | sort -u)
if [ -n "$files" ]; then
  echo "Files whose names meet another file's in one compile unit:"
  echo "$files"
  exit 1
fi
if [ $status -ne 0 ]; then
  echo "The compile units failed otherwise; see $log"
  exit 1
fi
echo "Every test program's files compile together."
