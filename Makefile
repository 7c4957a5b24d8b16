# Front door of the project: `make test` and `make run` (see README.md).

BUILD_DIR   ?= build
RELEASE_DIR ?= build-release
BENCH_DIR   ?= build-bench
FUZZ_DIR    ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_CHECK_SECONDS ?= 5
JOBS        ?= $(shell nproc)
PACKAGES    := cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev \
               clang libclang-rt-14-dev lld ninja-build libfreetype-dev fonts-dejavu-core xvfb xauth xdotool

# Ninja schedules a build's compile steps across targets; a build folder made
# earlier keeps the generator it was made with.
generator = $(if $(wildcard $(1)/CMakeCache.txt),,-G Ninja)

.PHONY: all deps configure build test test-alone soak release data run bench fuzz fuzz-check clean

all: build

# Installs what a fresh Debian machine lacks, and only that.
deps:
	@missing=""; \
	for package in $(PACKAGES); do \
	  dpkg -s $$package >/dev/null 2>&1 || missing="$$missing $$package"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" -ne 0 ]; then \
	    echo "Missing packages:$$missing"; \
	    echo "Install them with: sudo apt-get install -y$$missing"; \
	    exit 1; \
	  fi; \
	  echo "Installing:$$missing"; \
	  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	fi

# Line tables only (-g1): the sanitizers' reports keep their files and lines,
# and the build spends far less on debug information.
configure: deps
	cmake -S . -B $(BUILD_DIR) $(call generator,$(BUILD_DIR)) -DCMAKE_BUILD_TYPE=Debug -DLUMO_SANITIZE=ON \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1"

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# An allocation's and a release's stacks are kept 8 calls deep (30 by
# default): a report still names where the block came from, and the tests,
# which allocate much, spend a tenth less time unwinding. Memory the
# allocator has free stays with the process (by default it hands it back to
# the system every 5 seconds, and the next allocations fault it in and mark
# its shadow anew: a fifth of the sample data tests' and the data tool's
# time, half of it in the kernel). Nothing is checked less: freed blocks
# wait in the quarantine and leaks are found as before; a long test program
# keeps up to a third more memory (1.2 GB instead of 0.9 at its peak).
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:malloc_context_size=8:allocator_release_to_os_interval_ms=-1 \
                 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
TEST_ENV      := YOB_HEADLESS=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# Every test once: ctest runs each GoogleTest program shuffled, split into
# shards side by side (long tests in entries of their own, started first), so
# a test that depends on what ran before it fails. Ends with "N passed, N
# failed" (tests/RunTests.sh). The clang fuzz build's short check runs first.
test: build
	$(MAKE) --no-print-directory fuzz-check
	$(SANITIZER_ENV) tests/RunTests.sh $(BUILD_DIR) -j $(JOBS)

# Every test of the GoogleTest programs in a process of its own, for when a
# test is suspected of depending on another.
test-alone: build
	$(SANITIZER_ENV) $(TEST_ENV) tests/RunAlone.sh $(BUILD_DIR) $(JOBS)

# Every test with the long runs at their full length (the tests whose
# length reads YOB_SOAK: the many-frame games and traffic): `make test` runs
# them shorter, as long as what they prove needs.
soak: build
	YOB_SOAK=1 $(SANITIZER_ENV) tests/RunTests.sh $(BUILD_DIR) -j $(JOBS)

release: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DLUMO_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

# The sample data set, drawn and synthesised by the project's own tool.
data: release
	cd $(RELEASE_DIR) && ./tools/yobdata/yobdata data && touch data.stamp

# Writes the sample data when it is missing or older than the data tool, then
# starts the game in it: a window on a desktop, headless without a display.
run: release
	@tools/RunGame.sh $(RELEASE_DIR)/Yobbozers $(RELEASE_DIR)/tools/yobdata/yobdata $(RELEASE_DIR)/data

bench: deps
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DLUMO_TESTS=OFF -DLUMO_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	@for program in $(BENCH_DIR)/bench/*_bench; do \
	  [ -x "$$program" ] && "$$program"; \
	done; true

# Builds the libFuzzer targets with clang in a build folder of their own (the
# normal build stays g++; its tests replay the seed corpora) and runs each
# target for FUZZ_SECONDS seconds; a table gives each target's executions per
# second, coverage and findings.
FUZZ_CONFIGURE := cmake -S . -B $(FUZZ_DIR) $(call generator,$(FUZZ_DIR)) -DCMAKE_BUILD_TYPE=Debug -DLUMO_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS_DEBUG="-O2 -g1"

fuzz: deps
	$(FUZZ_CONFIGURE)
	cmake --build $(FUZZ_DIR) --target fuzz_targets -j $(JOBS)
	fuzz/RunFuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

# The clang build in short, so that it cannot break unseen: configures the
# fuzz build, builds one cheap target (the configuration reader, which needs
# only the run-time libraries), checks that the AVX2 kernels came out as AVX2
# code and runs the target from its seeds for FUZZ_CHECK_SECONDS seconds.
# Fails on a build error or a finding.
fuzz-check: deps
	$(FUZZ_CONFIGURE)
	cmake --build $(FUZZ_DIR) --target ConfigFuzzer -j $(JOBS)
	tools/CheckAvx2Kernels.sh $(FUZZ_DIR)
	fuzz/RunFuzzers.sh $(FUZZ_DIR) $(FUZZ_CHECK_SECONDS) Config

clean:
	rm -rf $(BUILD_DIR) $(RELEASE_DIR) $(BENCH_DIR) $(FUZZ_DIR)
