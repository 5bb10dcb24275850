# The project's two everyday commands:
#   make test    set up the machine, build everything, run every test
#   make bench   build in Release and run the benchmarks (ARGS='--benchmark_filter=...'),
#                then time both programs' frames in Xvfb
#   make run     build quirn-glfw and start it on examples/temp.txt (DIR=path: another folder)
#   make run-rgfw   the same with quirn-rgfw
BUILD ?= build
BENCH_BUILD ?= build-bench
JOBS ?= $(shell nproc)
DIR ?= examples
ABS_BUILD := $(abspath $(BUILD))

.PHONY: setup build test bench run run-rgfw clean

setup:
	@bash scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

run: PROGRAM = quirn-glfw
run-rgfw: PROGRAM = quirn-rgfw
run run-rgfw: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAM)
	cd $(DIR) && $(ABS_BUILD)/$(PROGRAM)

bench:
	@bash scripts/setup.sh bench
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target bench-buffer bench-motion bench-search bench-render bench-command \
	  quirn-glfw quirn-rgfw frame-timer
	@for b in $(BENCH_BUILD)/bench/bench-*; do echo "== $$b"; $$b $(ARGS) || exit 1; done
	@for p in glfw rgfw; do \
	  echo "== bench/shell/frame-bench.sh $$p"; \
	  bash bench/shell/frame-bench.sh $$p $(BENCH_BUILD)/quirn-$$p $(BENCH_BUILD)/bench/frame-timer || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(BENCH_BUILD) build-asan
