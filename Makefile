# Front door: `make run` starts the window, `make test` runs every test, `make bench` measures.
BUILD ?= build
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo

.PHONY: all deps build run test bench format clean

all: build

deps:
	@tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) > /dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/bin/vorlisk ]; then $(BUILD)/bin/vorlisk; \
	else echo "The window comes with a later step; try build/bin/vorlisk-cli search --help"; fi

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	$(BUILD)/bin/vorlisk-upload-bench --mib 64 --runs 5
	tests/netns/bench_discovery.py --build $(BUILD)
	$(BUILD)/bin/vorlisk-window-bench

format:
	find core cli tools controls app tests -name '*.cpp' -o -name '*.h' 2>/dev/null | xargs clang-format -i

clean:
	rm -rf $(BUILD)
