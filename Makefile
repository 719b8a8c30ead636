# Thin wrapper around the CMake presets.
PRESET ?= default
BUILD_DIR = $(if $(filter default,$(PRESET)),build,build-$(PRESET))

.PHONY: all build run test test-asan bench clean

all: build

build:
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET)

# Starts the program in run/, filled first with the sample histories it lacks.
run: build
	mkdir -p run
	for f in examples/*.dat; do \
	  n=$$(basename "$$f"); \
	  [ -n "$$(find run -maxdepth 1 -iname "$$n" -print -quit)" ] || cp "$$f" run/; \
	done
	cd run && ../$(BUILD_DIR)/lottopick

test: build
	ctest --preset $(PRESET)

test-asan:
	$(MAKE) test PRESET=asan

bench:
	cmake --preset bench >/dev/null
	cmake --build --preset bench
	./build-bench/bench/lottopick_bench

clean:
	rm -rf build build-debug build-asan build-bench
