#!/bin/sh
# Runs the build's tests with ctest, then ends with one line that counts them
# test by test: "N passed, N failed". A GoogleTest entry (a shard of a
# program, or a long test alone) counts the tests of its report; every other
# entry counts as one. Exits non-zero when anything failed.
# Usage: tests/RunTests.sh <build folder> [ctest arguments...]
#
# The run-time's single-instance lock falls back to XDG_RUNTIME_DIR when a
# program has no lock folder of its own (YOB_RUNTIME_DIR). For the run it
# points to a folder whose lock this script holds, so a test that would take
# the machine-wide lock fails here as it would beside a running game.

set -u

build=$(cd "$1" && pwd) || exit 1
shift
results=$build/test-results
rm -rf "$results"
mkdir -p "$results/busy-runtime"
exec 9> "$results/busy-runtime/DirectLumo.lock"
if ! flock -n 9; then
  echo "cannot hold $results/busy-runtime/DirectLumo.lock"
  exit 1
fi
XDG_RUNTIME_DIR=$results/busy-runtime
export XDG_RUNTIME_DIR
unset YOB_RUNTIME_DIR

(cd "$build" && ctest --output-on-failure --output-junit "$results/ctest.xml" "$@")
status=$?

# The tests of one GoogleTest report: "passed failed skipped".
count_report() {
  awk '
    /<testcase / {
      open = ($0 !~ /\/>[[:space:]]*$/); failedNow = 0
      skippedNow = ($0 ~ /result="skipped"/); notRun = ($0 ~ /status="notrun"/)
      if (!open && !notRun) { if (skippedNow) skipped++; else passed++ }
      next
    }
    /<failure/ { if (open && !failedNow) { failed++; failedNow = 1 } next }
    /<\/testcase>/ {
      if (open && !failedNow && !notRun) { if (skippedNow) skipped++; else passed++ }
      open = 0
    }
    END { printf "%d %d %d\n", passed, failed, skipped }
  ' "$1"
}

passed=0
failed=0
skipped=0
# ctest's own report: one line per entry, its name and status.
entries=$(sed -n 's/.*<testcase name="\([^"]*\)".*status="\([a-z]*\)".*/\1 \2/p' "$results/ctest.xml" 2>/dev/null)
if [ -z "$entries" ]; then
  echo "no test ran"
  exit 1
fi
while read -r name state; do
  [ -n "$name" ] || continue
  case "$name" in
    *:*|*.[0-9]*of[0-9]*)
      report=$results/$(printf '%s' "$name" | sed 's/[^A-Za-z0-9_]/_/g').xml
      [ -f "$report" ] || report=$results/$name.xml
      set -- 0 0 0
      [ -f "$report" ] && set -- $(count_report "$report")
      passed=$((passed + $1))
      failed=$((failed + $2))
      skipped=$((skipped + $3))
      # A program that failed after its tests reported (a leak found at
      # exit, a crash before the report) counts as one failure more.
      if [ "$state" = fail ] && [ "$2" -eq 0 ]; then
        failed=$((failed + 1))
      fi
      # A long test run alone that matched no test (renamed, say) would be
      # left out of its program's shards too: that is a failure.
      case "$name" in
        *:*)
          if [ $(($1 + $2 + $3)) -eq 0 ]; then
            echo "$name ran no test: its name no longer matches a test of the program"
            failed=$((failed + 1))
          fi
          ;;
      esac
      ;;
    *)
      case "$state" in
        run) passed=$((passed + 1)) ;;
        fail) failed=$((failed + 1)) ;;
        *) skipped=$((skipped + 1)) ;;
      esac
      ;;
  esac
done <<ENTRIES
$entries
ENTRIES

if [ "$skipped" -gt 0 ]; then
  echo "$passed passed, $failed failed ($skipped skipped)"
else
  echo "$passed passed, $failed failed"
fi
[ "$status" -eq 0 ] && [ "$failed" -eq 0 ]
