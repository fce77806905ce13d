# Quick start (fresh Debian 12):
#   make check   install what is missing, build, run every test
#   make demo    install what is missing, build, start the tool on a simulated board
# Other targets: build, bench, package (a .deb in build/), package-test,
# check-windows, fuzz, format, clean.

# `make check` builds and tests under the sanitizers (preset asan, folder
# build-asan); the demo and the benchmarks use the optimised build.
PRESET ?= default
CHECK_PRESET ?= asan
BUILD_DIR := build

.PHONY: deps configure build check check-windows demo bench package package-test fuzz format clean

# Each target installs only what it needs (tools/install-deps.sh lists them).
DEPS ?= demo
check: DEPS = check
check-windows: DEPS = check
bench: DEPS = bench
package: DEPS = package $(if $(filter 1,$(PACKAGE_TESTS)),check)
package-test: DEPS = package-test

deps:
	@./tools/install-deps.sh $(DEPS)

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

check: deps
	@cmake --preset $(CHECK_PRESET) >/dev/null
	@cmake --build --preset $(CHECK_PRESET)
	@ctest --preset $(CHECK_PRESET)

# Every source under src/ compiled for Windows with mingw-w64, syntax only,
# against the Qt headers (Debian has no Qt for Windows to link with).
check-windows: deps
	@./tools/check-windows.sh build-windows

# Without a display the program says so and how to run it under xvfb-run.
demo: build
	@./$(BUILD_DIR)/bin/quarnzorvel --simulate quarn2

bench: build
	@$(BUILD_DIR)/bin/bench_receive_path
	@$(BUILD_DIR)/bin/bench_hex_import
	@$(BUILD_DIR)/bin/bench_serial_number_draw
	@$(BUILD_DIR)/bin/bench_timeline
	@./bench/zorvel_cli.sh $(BUILD_DIR)
	@./bench/demo_startup.sh $(BUILD_DIR)/bin/quarnzorvel

# The Debian package (debian/) built by dpkg-buildpackage from a copy of
# the tree, checked by lintian; the .deb is left in build/.
# PACKAGE_TESTS=1 also builds and runs the tests in the package build.
package: deps
	@./tools/build-package.sh $(BUILD_DIR)

# The .deb of `make package` installed, used and purged in a throw-away
# Debian root (as root: chroot; it downloads the root once).
package-test: deps
	@./tools/package-root-test.sh

# `make fuzz`: the whole project built with clang (libFuzzer, ASan, UBSan),
# then every fuzz target run for FUZZ_SECONDS (FUZZ_TARGETS: only these).
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=

fuzz:
	@./tools/install-deps.sh fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz
	@./fuzz/run.sh build-fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD_DIR) build-debug build-asan build-fuzz build-windows
