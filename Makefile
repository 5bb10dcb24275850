# The project's two everyday commands:
#   make test    set up the machine, build everything, run every test
#   make bench   build in Release and run the benchmarks (ARGS='--benchmark_filter=...'),
#                then time quirn-glfw's frames in Xvfb
#   make run     build quirn-glfw and start it on examples/temp.txt (DIR=path: another folder)
BUILD ?= build
BENCH_BUILD ?= build-bench
JOBS ?= $(shell nproc)
DIR ?= examples
ABS_BUILD := $(abspath $(BUILD))

.PHONY: setup build test bench run clean

setup:
	@bash scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

run: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS) --target quirn-glfw
	cd $(DIR) && $(ABS_BUILD)/quirn-glfw

bench: setup
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target bench-buffer bench-motion bench-search bench-render bench-command \
	  quirn-glfw frame-timer
	@for b in $(BENCH_BUILD)/bench/bench-*; do echo "== $$b"; $$b $(ARGS) || exit 1; done
	@echo "== bench/shell/glfw-bench.sh"
	@bash bench/shell/glfw-bench.sh $(BENCH_BUILD)/quirn-glfw $(BENCH_BUILD)/bench/frame-timer

clean:
	rm -rf $(BUILD) $(BENCH_BUILD) build-asan
