# The two everyday commands: `make run` builds and starts Tallibar, `make test` builds and
# runs every test. Both install missing Debian packages first (scripts/install-deps).
BUILD   ?= build
JOBS    ?= $(shell nproc)
# Builds from these commands (CI among them) carry line tables only (-g1: enough for a
# backtrace or a sanitizer report, and much quicker to make than full debug information) and
# optimise the test programs' own sources at -Og (a quarter quicker to compile than -O1, and
# they run briefly); the program and its libraries stay at -O2.
# They compile the sources of the targets cmake/FastBuild.cmake lists in unity batches;
# UNITY=OFF compiles every file on its own instead, as a plain `cmake` build does, and
# UNITY_SCOPE=tests batches the test code only (the program's libraries file by file).
UNITY       ?= ON
UNITY_SCOPE ?= all
LEAN_FLAGS  ?= -DTALLIBAR_TEST_OPTIMIZE=-Og -DTALLIBAR_UNITY=$(UNITY) -DTALLIBAR_UNITY_SCOPE=$(UNITY_SCOPE)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" $(LEAN_FLAGS)

.PHONY: all deps deps-run deps-fuzz configure build run test check bench fuzz test-sanitize build-sanitize check-sanitize clean

all: build

# `make run` installs only what the program needs; the test peers come with `make test`.
deps-run:
	@bash scripts/install-deps run

deps:
	@bash scripts/install-deps test

# clang and its sanitizer and fuzzer runtimes, needed by `make fuzz` only.
deps-fuzz:
	@bash scripts/install-deps fuzz

# Configuring again is cheap and picks up packages installed since the last run.
configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: deps-run
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target tallibar
	$(BUILD)/src/app/tallibar

test: build
	$(MAKE) --no-print-directory check

# `make check`: the tests of the last build, without building first.
check:
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600

bench: deps
	cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLIBAR_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS)
	@for b in $$(find $(BUILD)-bench/bench -type f -name "bench_*" -perm -u+x); do [ -x "$$b" ] && echo "== $$b" && "$$b" || true; done

# `make fuzz`: every fuzz target (or FUZZ_TARGETS) built with clang, libFuzzer and the address
# and undefined-behaviour sanitizers, run FUZZ_SECONDS each (FUZZ_JOBS at a time); crashes are
# reported with their input.
FUZZ_SECONDS ?= 60
FUZZ_JOBS    ?= 1
FUZZ_TARGETS ?=
FUZZ_FLAGS   := -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
fuzz: deps-fuzz
	cmake -S . -B $(BUILD)-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLIBAR_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  "-DCMAKE_C_FLAGS=$(FUZZ_FLAGS)" "-DCMAKE_CXX_FLAGS=$(FUZZ_FLAGS)"
	ASAN_OPTIONS=detect_leaks=0 cmake --build $(BUILD)-fuzz -j $(JOBS) --target fuzz_all
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) bash fuzz/run $(BUILD)-fuzz $(FUZZ_TARGETS)

# `make test-sanitize`: the test suite built with the address and undefined-behaviour
# sanitizers (g++) in its own build folder. SAN_TARGETS (build targets) and SAN_TESTS (a
# CTest name pattern) narrow it to part of the suite; by default everything is built and run.
# Each program's fast tests run in one process, its shuffled pass (label "shuffle"), rather than
# one process each: a sanitized process takes long to start, and most fast tests take
# milliseconds. The outside-program, robustness and save-harness tests run one by one as in the
# plain run (a program without a shuffled pass has only such tests or is the save harness). Its
# libraries are instrumented and optimised for debugging (-Og); the test programs' own sources
# and the fuzz replays' are neither instrumented nor optimised (-O0 -fno-sanitize=all: they
# build in half the time, and they only make inputs and call the libraries, whose reading of
# them is what the sanitizers watch; the runtimes still check every allocation and every
# string and memory call the whole program makes). All carry line tables only (-g1), which is
# what the sanitizers' reports need: instrumented code compiles in about half the time it
# takes at -O1, the tests take no longer, and the sanitizers see every memory access the
# libraries' source makes, where more optimisation may remove some.
SAN_FLAGS := -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
SAN_ENV   := TALLIBAR_SAVE_CUTS=spread \
             ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
             UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp
# The results of outside programs (LibreOffice, ImageMagick) the tests keep are shared with the
# plain build's folder: a conversion `make test` made is read, not made again.
# `make build-sanitize` and `make check-sanitize` are its two halves (CI builds the one while
# the plain tests run).
SAN_TARGETS ?=
SAN_TESTS   ?=
test-sanitize: build-sanitize
	$(MAKE) --no-print-directory check-sanitize

build-sanitize: deps
	cmake -S . -B $(BUILD)-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LEAN_FLAGS) "-DTALLIBAR_TEST_OPTIMIZE=-O0;-fno-sanitize=all" \
	  "-DCMAKE_C_FLAGS=$(SAN_FLAGS)" "-DCMAKE_CXX_FLAGS=$(SAN_FLAGS)" \
	  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-Og -g1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-Og -g1 -DNDEBUG" \
	  "-DTALLIBAR_TEST_CACHE_DIR=$(abspath $(BUILD))/test-cache"
	$(SAN_ENV) cmake --build $(BUILD)-sanitize -j $(JOBS) $(if $(SAN_TARGETS),--target $(SAN_TARGETS))

check-sanitize:
	cd $(BUILD)-sanitize && $(SAN_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 1200 \
	  -L '^(shuffle|interop|robustness|saves)$$' $(if $(SAN_TESTS),-R '$(SAN_TESTS)')

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-fuzz $(BUILD)-sanitize
