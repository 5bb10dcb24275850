# The project's two everyday commands:
#   make test    set up the machine, build everything, run every test
#   make bench   build in Release and run the benchmarks (ARGS='--benchmark_filter=...')
BUILD ?= build
BENCH_BUILD ?= build-bench
JOBS ?= $(shell nproc)

.PHONY: setup build test bench clean

setup:
	@bash scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: setup
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target bench-buffer bench-motion bench-search bench-render bench-command
	@for b in $(BENCH_BUILD)/bench/bench-*; do echo "== $$b"; $$b $(ARGS) || exit 1; done

clean:
	rm -rf $(BUILD) $(BENCH_BUILD) build-asan
