# Thin wrapper around CMake: the README's two commands are `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 60

.PHONY: deb pictures all deps build run test check-layers test-unit fuzz test-asan test-tsan bench e2e install clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/glyphra

test: check-layers fuzz e2e test-unit

# No kit layer includes a header of a layer above it.
check-layers:
	@scripts/check-layers

test-unit: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The message parser fuzzer, built with clang, for a bounded time on the seed corpus.
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DGLYPHRA_FUZZ=ON -DGLYPHRA_BENCH=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@scripts/run-fuzzers build-fuzz $(FUZZ_SECONDS)

test-asan: deps
	@cmake -S . -B build-asan -G Ninja -DGLYPHRA_ASAN=ON -DGLYPHRA_BENCH=OFF >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

# The monkey test at length: MONKEY_EVENTS random events (100,000) under AddressSanitizer, with
# MONKEY_SEED to replay a run; it prints the events, the windows it covered, the time, the peak
# memory and the result.
MONKEY_EVENTS ?= 100000
monkey: deps
	@cmake -S . -B build-asan -G Ninja -DGLYPHRA_ASAN=ON -DGLYPHRA_BENCH=OFF >/dev/null
	@cmake --build build-asan -j $(JOBS) --target GlyphraMonkeyTest
	@cd build-asan && GLYPHRA_BACKEND=headless FONTCONFIG_FILE=$(CURDIR)/tests/fonts.conf \
		XDG_CACHE_HOME=$(CURDIR)/build-asan/test-cache GLYPHRA_BUILD_DIR=$(CURDIR)/build-asan \
		GLYPHRA_TEST_DATA=$(CURDIR)/tests MONKEY_EVENTS=$(MONKEY_EVENTS) \
		ASAN_OPTIONS=detect_leaks=1 tests/GlyphraMonkeyTest

test-tsan: deps
	@cmake -S . -B build-tsan -G Ninja -DGLYPHRA_TSAN=ON -DGLYPHRA_BENCH=OFF >/dev/null
	@cmake --build build-tsan -j $(JOBS)
	@cd build-tsan && TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/tests/tsan.supp" ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/*Bench; do echo "== $$b"; FONTCONFIG_FILE= $$b; done
	@echo "== bench/quit-latency.sh"; bench/quit-latency.sh $(BUILD)

e2e: build
	@scripts/e2e $(BUILD)

# Redraws the resource pictures with the tests' font set, so that they come out the same anywhere.
pictures: build
	@XDG_CACHE_HOME=$(CURDIR)/$(BUILD)/test-cache FONTCONFIG_FILE=$(CURDIR)/tests/fonts.conf \
		$(BUILD)/make-pictures resources

# A Debian package of the program (build/glyphra_VERSION_ARCH.deb), made by CPack.
deb: build
	@cd $(BUILD) && cpack -G DEB

install: build
	@cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) build-fuzz build-asan build-tsan
