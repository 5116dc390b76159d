# The two commands that matter: `make play` and `make test`.
PRESET ?= default
BENCH_PRESET ?= release
JOBS ?= $(shell nproc)
BUILD_DIR = build/$(PRESET)
PLAY_ARGS ?=

.PHONY: setup configure build test play bench format clean

setup:
	@scripts/setup

configure: setup
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

play: build
	@$(BUILD_DIR)/bin/ashfallow $(PLAY_ARGS)

bench: setup
	@cmake --preset $(BENCH_PRESET) >/dev/null
	@cmake --build --preset $(BENCH_PRESET) -j $(JOBS)
	@scripts/run-benchmarks build/$(BENCH_PRESET)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
