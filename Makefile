# Thin wrapper around the CMake presets.
PRESET ?= default
BUILD_DIR = $(if $(filter default,$(PRESET)),build,build-$(PRESET))

.PHONY: all build run test test-asan bench fuzz format format-check lint clean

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

# Runs every fuzz target for FUZZ_SECONDS; what a fuzzer finds lands in fuzz-out/.
FUZZ_SECONDS ?= 60
fuzz:
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz
	@set -e; for t in build-fuzz/fuzz/*_fuzz; do \
	  n=$$(basename $$t _fuzz); mkdir -p fuzz-out/$$n/new; \
	  rm -f fuzz-out/$$n/crash-* fuzz-out/$$n/leak-* fuzz-out/$$n/timeout-* fuzz-out/$$n/oom-*; \
	  echo "== $$n ($(FUZZ_SECONDS) s)"; \
	  $$t -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
	    -artifact_prefix=fuzz-out/$$n/ fuzz-out/$$n/new fuzz/corpus/$$n $$( [ -d fuzz/regressions/$$n ] && echo fuzz/regressions/$$n ) 2>&1 | grep -E '^(#[0-9]+ +DONE|Done|==[0-9]+==|SUMMARY|artifact)' || true; \
	  if ls fuzz-out/$$n/crash-* fuzz-out/$$n/leak-* fuzz-out/$$n/timeout-* fuzz-out/$$n/oom-* >/dev/null 2>&1; then echo "$$n found a failing input"; exit 1; fi; \
	done

# The C++ sources as .clang-format has them: format-check changes nothing and fails on a
# difference, format rewrites the files in place.
FORMAT_FILES = find src tests fuzz bench \( -name '*.cpp' -o -name '*.h' \) -print0
format-check:
	$(FORMAT_FILES) | xargs -0 clang-format --dry-run --Werror

format:
	$(FORMAT_FILES) | xargs -0 clang-format -i

# clang-tidy with the checks of .clang-tidy over the program's sources, in parallel; any
# finding fails. LINT_FILES is a path pattern (tests too: LINT_FILES='/src/|/tests/').
LINT_FILES ?= /src/
lint: build
	run-clang-tidy -quiet -p $(BUILD_DIR) -j $$(nproc) '$(LINT_FILES)' >$(BUILD_DIR)/lint.log 2>&1 \
	  || { grep -E '(warning|error):' $(BUILD_DIR)/lint.log | sort -u; exit 1; }

clean:
	rm -rf build build-debug build-asan build-bench build-fuzz fuzz-out
