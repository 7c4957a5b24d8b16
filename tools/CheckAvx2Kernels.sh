#!/bin/sh
# Checks that the pixel kernels built for AVX2 hold AVX2 code: each object of
# the run-time library with such kernels must use the 256-bit registers. A
# compiler that ignores how the code marks them for AVX2 builds them as
# plain x86-64 code, and the processor check then runs slow kernels as fast.
# The build must be optimised (-O2 or more): the blit rows' kernels are plain
# loops that only the compiler's vectoriser turns into AVX2 code.
# Usage: tools/CheckAvx2Kernels.sh <build folder>

set -u
build=$1
status=0
for source in KeyedRuns BlitRows BlendKernels; do
  object=$(find "$build" -path "*lumo_runtime.dir/$source.cpp.o" | head -n 1)
  if [ -z "$object" ]; then
    echo "No object of runtime/$source.cpp in $build"
    status=1
    continue
  fi
  count=$(objdump -d --no-show-raw-insn "$object" | grep -c '%ymm')
  echo "runtime/$source.cpp: $count instructions on 256-bit registers"
  if [ "$count" -eq 0 ]; then
    echo "runtime/$source.cpp holds no AVX2 code"
    status=1
  fi
done
exit $status
