#!/bin/sh
# Runs every GoogleTest program of a build once whole, in shuffled order, so
# that a test depending on what ran before it is caught.
# Usage: tests/RunShuffled.sh <build folder> <jobs>
#
# The programs are those listed in <build>/GoogleTestPrograms.txt, run side
# by side. Each writes <program>.shuffled.log; a failing program's log is
# shown with its shuffle seed and the command that repeats the same order.
# GTEST_RANDOM_SEED, when set, gives every program that seed.

set -u

if [ "$1" = "--one" ]; then
  program=$2
  log="$program.shuffled.log"
  if "$program" --gtest_shuffle > "$log" 2>&1; then
    echo "Shuffled whole: $program passed"
    exit 0
  fi
  seed=$(sed -n 's/^Note: Randomizing tests. orders with a seed of \([0-9]*\).*/\1/p' "$log" | head -n 1)
  cat "$log"
  echo "Shuffled whole: $program FAILED (seed ${seed:-unknown})"
  echo "  the same order again: $program --gtest_shuffle --gtest_random_seed=${seed:-0}"
  exit 1
fi

build=$1
jobs=$2
script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
cd "$build" || exit 1
# xargs ends with a non-zero status when any program failed.
xargs -a GoogleTestPrograms.txt -P "$jobs" -n 1 sh "$script" --one
