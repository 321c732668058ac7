# The commands people type. Builds land in build/.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The builds' own make runs are not announced directory by directory.
MAKEFLAGS += --no-print-directory
DEPS := tools/setup/deps.sh
# What building the programs needs, and what the tests need beside it, each
# package named (they are installed without the recommended ones): GoogleTest,
# libvterm for the terminal tests, pkg-config and binutils for the package
# consumers, python3 for the picture and recording checks, tmux for a menu in
# a short terminal, clang with its run-times (libFuzzer, the sanitizers) and
# llvm's symbolizer for the fuzzers, mandoc for the reference pages' checks.
BUILD_PACKAGES := g++ cmake make libncurses-dev
TEST_PACKAGES := $(BUILD_PACKAGES) pkg-config libgtest-dev libgmock-dev libvterm-dev binutils python3 tmux \
  clang libclang-rt-dev llvm mandoc
# The benchmark's own: ncurses to measure against, libvterm to check both.
BENCH_PACKAGES := $(BUILD_PACKAGES) pkg-config libncurses-dev libvterm-dev

.PHONY: docs tour loop keys screenshots test test-asan test-release test-clang test-fuzz fuzz fuzz-build release asan release-shared clang bench install format clean

# The programs and the library as make install installs them, configured for
# PREFIX; built.stamp tells make install (as root) the build is complete.
PREFIX ?= /usr/local
release:
	@$(DEPS) $(BUILD_PACKAGES)
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTVX_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX=$(abspath $(PREFIX))
	cmake --build build/release -j $(JOBS)
	@touch build/release/built.stamp

tour: release
	./build/release/demos/tour/tvxtour

loop: release
	./build/release/demos/loop/tvxloop

keys: release
	./build/release/tools/keys/tvxkeys

# The README's pictures of the tour and the examples, made again into docs/ by
# tvxshot (which needs libvterm; the test screenshots_current checks they are
# up to date).
screenshots:
	@$(DEPS) $(BUILD_PACKAGES) pkg-config libvterm-dev
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTVX_TESTS=OFF
	cmake --build build/release -j $(JOBS) --target tvxshot tvxtour tvx_example_form tvx_example_viewer \
	  tvx_example_address_book tvx_example_clock tvx_example_utf8_form
	tools/shot/screenshots.sh build/release/tools/shot/tvxshot build/release/demos/tour/tvxtour docs \
	  build/release/examples/form/form build/release/examples/viewer/viewer \
	  build/release/examples/address_book/address_book build/release/examples/clock/clock \
	  build/release/examples/utf8_form/utf8_form

# The reference pages as HTML in build/docs (index.html and a page per name),
# rendered by mandoc.
docs:
	@$(DEPS) $(BUILD_PACKAGES) mandoc
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTVX_TESTS=OFF -DTVX_DOCS_DIR=$(abspath build/docs)
	cmake --build build/release --target docs
	@echo "open build/docs/index.html"

# Every test, in three builds: gcc with AddressSanitizer and UBSan (with the
# install and consumer test), Release with the shared library, and clang.
# Warnings are errors in all three. The three and the fuzz build are built
# side by side, sharing JOBS; then the tests of each run in turn. Each build
# is the preset of its name in CMakePresets.json (the fuzz build's: fuzz),
# with the build and test presets of the same name.
TEST_BUILDS := asan release-shared clang fuzz-build
test:
	@$(DEPS) $(TEST_PACKAGES)
	$(MAKE) -j $(JOBS) --output-sync BUILD_JOBS= $(TEST_BUILDS)
	$(MAKE) $(TEST_BUILDS:%=-o %) test-asan test-release test-clang test-fuzz

# How many jobs a build runs: JOBS of its own, or none given when make test
# builds several at once (its make then takes jobs from the make above).
BUILD_JOBS = -j $(JOBS)

asan:
	cmake --preset asan
	+cmake --build --preset asan $(BUILD_JOBS)

test-asan: asan
	ctest --preset asan -j $(JOBS)

release-shared:
	cmake --preset release-shared
	+cmake --build --preset release-shared $(BUILD_JOBS)

test-release: release-shared
	ctest --preset release-shared -j $(JOBS)

# clang builds the library, programs and tests with warnings as errors and runs
# the headless tests (the benchmark builds with gcc in the asan build);
# the terminal tests already ran twice.
clang:
	cmake --preset clang
	+cmake --build --preset clang $(BUILD_JOBS)

test-clang: clang
	ctest --preset clang -j $(JOBS)

# The libFuzzer targets, built with clang, AddressSanitizer and UBSan in
# build/fuzz. `make fuzz` runs each for FUZZ_SECONDS (FUZZ_SECONDS=600 for a
# long run); make test runs each briefly. New inputs go to build/fuzz/corpus,
# the committed seeds in fuzz/corpus are only read; a crash is written to
# build/fuzz/crash-<target>-*.
FUZZ_TARGETS := keymap option types api text
FUZZ_SECONDS ?= 60
FUZZ_TEST_SECONDS ?= 15

fuzz-build:
	@$(DEPS) $(TEST_PACKAGES)
	cmake --preset fuzz
	+cmake --build --preset fuzz $(BUILD_JOBS)

# The targets run side by side, each for the whole time; then each one's
# figures (and the end of its log when it failed) in turn.
define run_fuzz_targets
	@echo "== fuzz $(FUZZ_TARGETS) ($(1) s each, side by side)"; pids=; \
	for t in $(FUZZ_TARGETS); do \
	  mkdir -p build/fuzz/corpus/$$t; \
	  ./build/fuzz/fuzz/tvx_fuzz_$$t -max_total_time=$(1) -print_final_stats=1 \
	    -artifact_prefix=build/fuzz/crash-$$t- build/fuzz/corpus/$$t fuzz/corpus/$$t \
	    2>build/fuzz/$$t.log & pids="$$pids $$!"; \
	done; \
	failed=0; set -- $$pids; \
	for t in $(FUZZ_TARGETS); do \
	  wait $$1; status=$$?; shift; \
	  echo "== fuzz $$t"; \
	  grep -E '^stat::(number_of_executed_units|average_exec_per_sec)|^(==|SUMMARY|.*invariant broken)' build/fuzz/$$t.log; \
	  if [ $$status -ne 0 ]; then tail -n 40 build/fuzz/$$t.log; failed=$$status; fi; \
	done; \
	exit $$failed
endef

fuzz: fuzz-build
	$(call run_fuzz_targets,$(FUZZ_SECONDS))

test-fuzz: fuzz-build
	$(call run_fuzz_targets,$(FUZZ_TEST_SECONDS))

# Tavolux's renderer against ncurses on recorded frames, effect pacing on a
# real terminal, then the loop's cycle and a key's echo over slow links.
bench:
	@$(DEPS) $(BENCH_PACKAGES)
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DTVX_TESTS=OFF
	cmake --build build/bench -j $(JOBS)
	./build/bench/bench/tvx_bench
	./build/bench/bench/tvx_pacing_bench
	./build/bench/bench/tvx_browse_bench
	./build/bench/bench/tvx_link_bench
	./build/bench/bench/tvx_idle_bench

# make install PREFIX=/usr/local (the static library, headers, CMake package,
# pkg-config file and the programs). A user's make install builds first; root
# in a user's checkout installs the build that is there and builds nothing
# (tools/setup/install.sh).
install:
	@MAKE='$(MAKE)' tools/setup/install.sh '$(abspath $(PREFIX))'

# The Debian packages libtavolux1, libtavolux-dev and tavolux-demos, built from
# HEAD (what is committed) into build/deb and checked by lintian; then
# unpacked into build/deb/root, where programs are built against them through
# pkg-config and CMake and run. DEB_BUILD_OPTIONS=nocheck skips the package's
# own run of the headless tests.
DEB_PACKAGES := $(BUILD_PACKAGES) pkg-config libvterm-dev libgtest-dev libgmock-dev python3 mandoc \
  dpkg-dev debhelper lintian
.PHONY: deb
deb:
	@$(DEPS) $(DEB_PACKAGES)
	tools/deb/build.sh build/deb $(JOBS)
	tools/deb/check.sh build/deb

# Lays out every source as .clang-format says.
format:
	@$(DEPS) clang-format
	git ls-files '*.cpp' '*.h' '*.c' '*.h.in' | xargs clang-format -i --style=file

clean:
	rm -rf build
