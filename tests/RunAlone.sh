#!/bin/sh
# Runs every test of the build's GoogleTest programs in a process of its own,
# side by side, for when a test is suspected of depending on another (`make
# test` runs each program's tests together, shuffled). Ends with one line:
# "N passed, N failed"; a failing test's output is shown with the command
# that repeats it.
# Usage: tests/RunAlone.sh <build folder> <jobs>

set -u

if [ "$1" = "--one" ]; then
  program=$2
  test=$3
  log=$(mktemp)
  if "$program" --gtest_filter="$test" > "$log" 2>&1; then
    rm -f "$log"
    echo "PASSED $test"
    exit 0
  fi
  cat "$log"
  rm -f "$log"
  echo "FAILED $test"
  echo "  alone again: $program --gtest_filter=$test"
  exit 0
fi

build=$(cd "$1" && pwd) || exit 1
jobs=$2
script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
cd "$build" || exit 1
# The sample data sets that some programs read are written by ctest's set-up.
ctest -R '^yobdata_writes_' > /dev/null || exit 1
log=$(mktemp)
while read -r program; do
  [ -n "$program" ] || continue
  # "Suite." lines, then "  Name" lines (a parameter's value after '#').
  "$program" --gtest_list_tests | awk -v program="$program" '
    /^[^ ]/ { suite = $1; next }
    /^  / { print program " " suite $1 }'
done < GoogleTestPrograms.txt | xargs -P "$jobs" -n 2 sh "$script" --one | tee "$log" | grep -v '^PASSED '
passed=$(grep -c '^PASSED ' "$log")
failed=$(grep -c '^FAILED ' "$log")
rm -f "$log"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
