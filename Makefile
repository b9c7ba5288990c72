# The two everyday commands: `make run` builds and starts Tallibar, `make test` builds and
# runs every test. Both install missing Debian packages first (scripts/install-deps).
BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps deps-run configure build run test bench clean

all: build

# `make run` installs only what the program needs; the test peers come with `make test`.
deps-run:
	@bash scripts/install-deps run

deps:
	@bash scripts/install-deps test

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
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600

bench: deps
	cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLIBAR_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS)
	@for b in $$(find $(BUILD)-bench/bench -type f -name "bench_*" -perm -u+x); do [ -x "$$b" ] && echo "== $$b" && "$$b" || true; done

clean:
	rm -rf $(BUILD) $(BUILD)-bench
