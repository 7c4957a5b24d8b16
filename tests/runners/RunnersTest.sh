#!/bin/sh
# The test runners' own test. A toy GoogleTest program (RunnerToy.cpp) is
# registered in toy build folders as every test program is (ToyBuild.cmake),
# and tests/RunTests.sh and tests/RunAlone.sh run over them, once for each
# way the toy can go wrong (LUMO_TOY). Each run must end with the verdict
# expected (a run with a fault in it fails), say the line expected (the
# fault named) and not say a line that would name the wrong test. The runs
# go side by side, each in a folder of its own; the bounds on the listings
# and the tests are a few seconds, so a hang costs only that.
# Usage: tests/runners/RunnersTest.sh <source folder> <toy program> <work folder>

set -u
source=$1
toy=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
bound=4

# run <runner> <way> <program>: the runner over a build folder of its own in
# which <program> is registered; its output and status land in the folder.
run() {
  folder=$work/$1-$2
  mkdir -p "$folder/source"
  cat > "$folder/source/CMakeLists.txt" <<LISTS
cmake_minimum_required(VERSION 3.25)
project(RunnerToys LANGUAGES NONE)
set(LUMO_SOURCE "$source")
set(TOY_NAME runner_toy)
set(TOY_PROGRAM "$3")
include("$source/tests/runners/ToyBuild.cmake")
LISTS
  if ! cmake -S "$folder/source" -B "$folder/build" > "$folder/configure.txt" 2>&1; then
    cat "$folder/configure.txt"
    echo 2 > "$folder/status"
    return
  fi
  runner=$1
  way=$2
  case "$runner" in
    RunTests.sh) set -- "$folder/build" ;;
    RunAlone.sh) set -- "$folder/build" 2 ;;
  esac
  LUMO_TOY=$way LUMO_LIST_SECONDS=$bound LUMO_TEST_SECONDS=$bound sh "$source/tests/$runner" "$@" \
    > "$folder/output.txt" 2>&1
  echo $? > "$folder/status"
}

# expect <runner> <way> <passes|fails> <line it must say> [<line it must not say>]
failures=0
expect() {
  folder=$work/$1-$2
  status=$(cat "$folder/status")
  fault=""
  if [ "$status" -eq 2 ]; then
    fault="its toy build could not be made"
  elif [ "$3" = passes ] && [ "$status" -ne 0 ]; then
    fault="failed the run"
  elif [ "$3" = fails ] && [ "$status" -eq 0 ]; then
    fault="passed the run"
  elif ! grep -qF -- "$4" "$folder/output.txt"; then
    fault="did not say \"$4\""
  elif [ $# -ge 5 ] && grep -qF -- "$5" "$folder/output.txt"; then
    fault="said \"$5\""
  fi
  if [ -n "$fault" ]; then
    echo "$1 over a toy that $2: $fault; its output:"
    sed 's/^/    /' "$folder/output.txt"
    failures=$((failures + 1))
  fi
}

ways="passes skips exits-before-listing no-tests list-hangs test-hangs crashes set-up-aborts fake-run-line
fails-then-exits-0 long-renamed"
for way in $ways; do
  run RunTests.sh "$way" "$toy" &
done
for way in passes skips exits-before-listing list-hangs test-hangs crashes; do
  run RunAlone.sh "$way" "$toy" &
done
run RunTests.sh is-gone "$work/gone/runner_toy" &
run RunAlone.sh is-gone "$work/gone/runner_toy" &
wait

expect RunTests.sh passes passes "3 passed, 0 failed"
expect RunTests.sh skips passes "skipped: Toy.Skips"
expect RunTests.sh skips passes "3 passed, 0 failed (1 skipped)"
expect RunTests.sh exits-before-listing fails "runner_toy lists no test"
expect RunTests.sh no-tests fails "runner_toy lists no test"
expect RunTests.sh list-hangs fails "its listing did not end within $bound s"
expect RunTests.sh test-hangs fails "ended in Toy.Hangs"
expect RunTests.sh crashes fails "ended in Toy.Crashes"
expect RunTests.sh set-up-aborts fails "ended in the set-up of suite SetUp" "ended in Toy."
expect RunTests.sh fake-run-line fails "ended in Toy.PrintsAFakeRunLine" "ended in Fake.Impostor"
expect RunTests.sh fails-then-exits-0 fails "its output says these failed before it ended: Toy.Fails"
expect RunTests.sh long-renamed fails "runner_toy:Long.Runs ran no test"
expect RunTests.sh is-gone fails "cannot list the tests of runner_toy"
expect RunAlone.sh passes passes "3 passed, 0 failed"
expect RunAlone.sh skips passes "SKIPPED Toy.Skips"
expect RunAlone.sh skips passes "3 passed, 0 failed (1 skipped)"
expect RunAlone.sh exits-before-listing fails "runner_toy lists no test"
expect RunAlone.sh list-hangs fails "its listing did not end within $bound s"
expect RunAlone.sh test-hangs fails "FAILED Toy.Hangs (it did not end within $bound s)"
expect RunAlone.sh crashes fails "FAILED Toy.Crashes"
expect RunAlone.sh is-gone fails "cannot list the tests of"
[ "$failures" -eq 0 ] && echo "the runners failed and named every fault of the toy"
[ "$failures" -eq 0 ]
