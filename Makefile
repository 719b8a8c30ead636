# Thin wrapper around the CMake presets. Each target first installs the Debian packages
# its build lacks (scripts/install-deps), so that a bare machine with git and make is enough.
PRESET ?= default
# The program alone, warnings not fatal: what a user builds, runs, installs and packages.
USER_PRESET = user
PREFIX ?= /usr/local
DESTDIR ?=

build_dir = $(if $(filter default,$(1)),build,build-$(1))
need_of = $(if $(filter $(USER_PRESET),$(1)),build,$(if $(filter bench fuzz,$(1)),$(1),test))
BUILD_DIR = $(call build_dir,$(PRESET))
USER_DIR = $(call build_dir,$(USER_PRESET))

.PHONY: all build build-user run test test-asan test-tsan install deb bench fuzz format format-check lint clean

all: build

build:
	scripts/install-deps $(call need_of,$(PRESET))
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET)

build-user:
	$(MAKE) --no-print-directory build PRESET=$(USER_PRESET)

# Starts the program in run/, filled first with the sample histories it lacks.
run: build-user
	mkdir -p run
	for f in examples/*.dat; do \
	  n=$$(basename "$$f"); \
	  [ -n "$$(find run -maxdepth 1 -iname "$$n" -print -quit)" ] || cp "$$f" run/; \
	done
	cd run && ../$(USER_DIR)/lottopick

# As many tests at once as this machine has cores, unless TEST_JOBS says otherwise.
TEST_JOBS ?= $(shell nproc)
test: build
	ctest --preset $(PRESET) -j $(TEST_JOBS)

test-asan:
	$(MAKE) test PRESET=asan

install: build-user
	DESTDIR="$(DESTDIR)" cmake --install $(USER_DIR) --prefix "$(PREFIX)"

# The Debian package, left in the project folder as lottopick_VERSION_ARCH.deb.
deb: build-user
	scripts/install-deps package
	rm -rf $(USER_DIR)/package
	cd $(USER_DIR) && cpack -G DEB -B package >/dev/null
	cp $(USER_DIR)/package/lottopick_*.deb .
	@ls lottopick_*.deb

# The threaded search's tests under ThreadSanitizer.
test-tsan:
	$(MAKE) test PRESET=tsan

bench:
	$(MAKE) --no-print-directory build PRESET=bench
	./build-bench/bench/lottopick_bench

# Runs every fuzz target for FUZZ_SECONDS; what a fuzzer finds lands in fuzz-out/.
FUZZ_SECONDS ?= 60
fuzz:
	$(MAKE) --no-print-directory build PRESET=fuzz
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
	scripts/install-deps lint
	$(FORMAT_FILES) | xargs -0 clang-format --dry-run --Werror

format:
	scripts/install-deps lint
	$(FORMAT_FILES) | xargs -0 clang-format -i

# clang-tidy with the checks of .clang-tidy over the program's sources, in parallel; any
# finding fails. LINT_FILES is a pattern of whole paths, by default this checkout's src/
# (its path with the pattern's special characters escaped), so that a checkout inside some
# other folder named src lints no more (tests too: LINT_FILES='$(SOURCE_PATTERN)/(src|tests)/').
SOURCE_PATTERN := ^$(shell printf '%s' '$(CURDIR)' | sed 's/[]\\.^$$*+?(){}|[]/\\&/g')
LINT_FILES ?= $(SOURCE_PATTERN)/src/
lint: build
	scripts/install-deps lint
	run-clang-tidy -quiet -p $(BUILD_DIR) -j $$(nproc) '$(LINT_FILES)' >$(BUILD_DIR)/lint.log 2>&1 \
	  || { grep -E '(warning|error):' $(BUILD_DIR)/lint.log | sort -u; exit 1; }

clean:
	rm -rf build build-debug build-asan build-tsan build-bench build-fuzz build-user fuzz-out lottopick_*.deb
