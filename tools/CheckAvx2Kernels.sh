#!/bin/sh
# Checks that the pixel kernels built for AVX2 hold AVX2 code: each object of
# the run-time library with such kernels must use the 256-bit registers. A
# compiler that ignores how the code marks them for AVX2 builds them as
# plain x86-64 code, and the processor check then runs slow kernels as fast.
#
# The keyed runs' and the blend's kernels are written in explicit vectors
# (an AVX2 intrinsic, the compiler's vector types), so they hold AVX2 code
# in every build, and are checked in every build. The
# blit rows' kernels are plain loops that only the compiler's vectoriser
# turns into AVX2 code, and it does so only in an optimised build (-O2 or
# more) that g++ does not build with its sanitizers (they keep g++ from
# vectorising any loop; clang's do not): they are checked in such a build
# (make fuzz-check's clang build, make bench's, make release's) and reported
# as not checked in any other (make test's g++ -O1 build with sanitizers),
# where no loop is vectorised, whatever the code marks.
# Usage: tools/CheckAvx2Kernels.sh <build folder>

set -u
build=$1
cache="$build/CMakeCache.txt"
if [ ! -f "$cache" ]; then
  echo "No CMakeCache.txt in $build"
  exit 1
fi

# A cached setting's value, empty when the cache has none.
setting() {
  sed -n "s/^$1:[A-Z]*=//p" "$cache" | head -n 1
}

type=$(setting CMAKE_BUILD_TYPE | tr '[:lower:]' '[:upper:]')
level=""
for flag in $(setting CMAKE_CXX_FLAGS) $([ -n "$type" ] && setting "CMAKE_CXX_FLAGS_$type"); do
  case $flag in
    -O*) level=$flag ;;
  esac
done
gnu=no
if grep -qs 'CMAKE_CXX_COMPILER_ID "GNU"' "$build"/CMakeFiles/*/CMakeCXXCompiler.cmake; then
  gnu=yes
fi
vectorises=no
case $level in
  -O2 | -O3 | -Ofast) vectorises=yes ;;
esac
if [ "$gnu" = yes ] && [ "$(setting LUMO_SANITIZE)" = ON ]; then
  vectorises=no
fi

status=0
for source in KeyedRuns BlendKernels BlitRows; do
  if [ "$source" = BlitRows ] && [ "$vectorises" = no ]; then
    echo "runtime/$source.cpp: not checked: this build vectorises no loop (${level:-no -O}, g++: $gnu, sanitizers: $(setting LUMO_SANITIZE))"
    continue
  fi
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
