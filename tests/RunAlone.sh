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
  report=$(mktemp)
  "$program" --gtest_filter="$test" --gtest_output="xml:$report" > "$log" 2>&1
  status=$?
  # A test passed when its program says so in its report: a program can end
  # with status 0 before it writes one (the run-time system's exit).
  if [ "$status" -eq 0 ] && grep -q '<testcase .*status="run"' "$report" && ! grep -q '<failure' "$report"; then
    rm -f "$log" "$report"
    echo "PASSED $test"
    exit 0
  fi
  cat "$log"
  if [ "$status" -eq 0 ] && [ ! -s "$report" ]; then
    echo "the program ended with status 0 without its report"
  fi
  rm -f "$log" "$report"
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
  # "Suite." lines, then "  Name" lines (a parameter's value after '#');
  # the disabled tests are left out, as a whole run leaves them.
  "$program" --gtest_list_tests | awk -v program="$program" '
    /^[^ ]/ { suite = $1; next }
    /^  / {
      if (suite ~ /^DISABLED_|\/DISABLED_/ || $1 ~ /^DISABLED_|\/DISABLED_/) next
      print program " " suite $1
    }'
done < GoogleTestPrograms.txt | xargs -P "$jobs" -n 2 sh "$script" --one | tee "$log" | grep -v '^PASSED '
passed=$(grep -c '^PASSED ' "$log")
failed=$(grep -c '^FAILED ' "$log")
rm -f "$log"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
