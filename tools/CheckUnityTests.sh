#!/bin/sh
# Finds the files that cannot share a compile unit with the other files of
# their test program or library. The build compiles each test program's and
# each library's files in groups (cmake/Lumo.cmake, lumo_unity_tests and
# lumo_unity_library); which files fall into one group changes as files come
# and go, so this compiles every program's and every library's files all in
# one unit, where any two files whose own helpers share a name meet, and
# prints the files named by the compiler's errors. Rename the helpers that
# meet for what their file does, or move one that several files copy into a
# header the files share; list a file under APART (lumo_test, lumo_subsystem)
# only as a last resort, with the reason beside it.
# Usage: tools/CheckUnityTests.sh [scratch build folder] (default build-unity-check)

set -u
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$source_dir/build-unity-check}
cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMO_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g0" -DLUMO_UNITY_TESTS=ON -DLUMO_UNITY_TESTS_BATCH=100000 \
  -DLUMO_UNITY_LIBS=ON -DLUMO_UNITY_LIBS_BATCH=100000 > /dev/null || exit 1
objects=$(ninja -C "$build" -t targets all | sed -n 's#^\([^:]*/Unity/unity_[0-9]*_cxx\.cxx\.o\):.*#\1#p')
log=$build/unity-check.log
# Only the compile units: nothing is linked.
ninja -C "$build" -k 0 $objects > "$log" 2>&1
status=$?
files=$(grep -o "$source_dir/[^:]*\.\(cpp\|h\):[0-9]*:[0-9]*: \(error\|note\)" "$log" |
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
echo "Every test program's and every library's files compile together."
