#!/bin/sh
# Runs every test of the build's GoogleTest programs in a process of its own,
# side by side, for when a test is suspected of depending on another (`make
# test` runs each program's tests together, shuffled). Ends with one line:
# "N passed, N failed", and ", N skipped" when any were; a failing test's
# output is shown with the command that repeats it, and a skipped test is
# named. A program whose listing fails, hangs or lists no test counts as
# one failure, named.
# No program can hang the run: a listing ends after LUMO_LIST_SECONDS (120
# by default), a test after LUMO_TEST_SECONDS (1500).
# Usage: tests/RunAlone.sh <build folder> <jobs>

set -u
list_seconds=${LUMO_LIST_SECONDS:-120}
test_seconds=${LUMO_TEST_SECONDS:-1500}

if [ "$1" = "--one" ]; then
  program=$2
  test=$3
  log=$(mktemp)
  report=$(mktemp)
  timeout -k 5 "$test_seconds" "$program" --gtest_filter="$test" --gtest_output="xml:$report" > "$log" 2>&1
  status=$?
  # A test passed when its program says so in its report: a program can end
  # with status 0 before it writes one (the run-time system's exit).
  if [ "$status" -eq 0 ] && grep -q '<testcase .*status="run"' "$report" && ! grep -q '<failure' "$report"; then
    verdict=PASSED
    grep -q '<testcase .*result="skipped"' "$report" && verdict=SKIPPED
    rm -f "$log" "$report"
    echo "$verdict $test"
    exit 0
  fi
  cat "$log"
  why=""
  case "$status" in
    124|137) why=" (it did not end within $test_seconds s)" ;;
    0) [ -s "$report" ] || why=" (the program ended with status 0 without its report)" ;;
  esac
  rm -f "$log" "$report"
  echo "FAILED $test$why"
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
tests=$(mktemp)
listing=$(mktemp)
# "Suite." lines, then "  Name" lines (a parameter's value after '#');
# the disabled tests are left out, as a whole run leaves them. The listing's
# own status is checked apart from the pipe, which would lose it.
while read -r program; do
  [ -n "$program" ] || continue
  timeout -k 5 "$list_seconds" "$program" --gtest_list_tests > "$listing" 2> /dev/null
  status=$?
  case "$status" in
    0) ;;
    124|137) fault="its listing did not end within $list_seconds s" ;;
    127) fault="the program is missing" ;;
    *) fault="its listing ended with status $status" ;;
  esac
  if [ "$status" -ne 0 ]; then
    echo "FAILED $program: cannot list the tests of the program: $fault" >> "$log"
    continue
  fi
  before=$(wc -l < "$tests")
  awk -v program="$program" '
    /^[^ ]/ { suite = $1; next }
    /^  / {
      if (suite ~ /^DISABLED_|\/DISABLED_/ || $1 ~ /^DISABLED_|\/DISABLED_/) next
      print program " " suite $1
    }' "$listing" >> "$tests"
  [ "$(wc -l < "$tests")" -gt "$before" ] || echo "FAILED $program: $(basename "$program") lists no test" >> "$log"
done < GoogleTestPrograms.txt
grep '^FAILED ' "$log"
xargs -r -P "$jobs" -n 2 sh "$script" --one < "$tests" | tee -a "$log" | grep -v '^PASSED '
passed=$(grep -c '^PASSED ' "$log")
failed=$(grep -c '^FAILED ' "$log")
skipped=$(grep -c '^SKIPPED ' "$log")
rm -f "$log" "$tests" "$listing"
notes=""
[ "$skipped" -gt 0 ] && notes=", $skipped skipped"
echo "$passed passed, $failed failed$notes"
[ "$failed" -eq 0 ]
