# The two set-up commands: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Ninja keeps to one progress line and shows errors in full; a build folder made earlier with
# another generator keeps it, without make's directory lines.
generator = $(if $(wildcard $(1)/CMakeCache.txt),,-G Ninja)
MAKEFLAGS += --no-print-directory

.PHONY: all deps build run test bench sanitize install deb test-deb clean windows test-windows

all: build

deps:
	@./tools/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) $(call generator,$(BUILD)) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@./tools/run-main.sh $(BUILD)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure --progress -j $(JOBS)

bench: build
	@./tools/run-benchmarks.sh $(BUILD)

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package build-deb/cascata_VERSION_amd64.deb, from a build of its own that
# links Debian's shared libraries, checked by lintian; test-deb installs it with apt-get, runs
# it and removes it again (as root, on a machine where that may be done: CI's).
deb:
	@CASCATA_DEB=1 ./tools/install-deps.sh
	@cmake -S . -B build-deb $(call generator,build-deb) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCASCATA_STATIC_LIBRARIES=OFF >/dev/null
	@cmake --build build-deb -j $(JOBS) --target packaged
	@rm -f build-deb/cascata_*.deb
	@cd build-deb && cpack -G DEB >/dev/null
	@lintian --fail-on error build-deb/cascata_*.deb
	@echo "$$(ls build-deb/cascata_*.deb): lintian reports no error"

test-deb: deb
	@./tools/debian/install-test.sh build-deb/cascata_*.deb

# The tests once more, built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	@cmake -S . -B build-sanitize $(call generator,build-sanitize) -DCMAKE_BUILD_TYPE=Debug -DCASCATA_SANITIZE=ON >/dev/null
	@cmake --build build-sanitize -j $(JOBS)
	@LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir build-sanitize --output-on-failure --progress -j $(JOBS)

# The programs for 64-bit Windows, cross-built with mingw-w64 into build-windows/ and packed
# into build-windows/cascata-windows.zip and the installer build-windows/cascata-setup.exe; the
# libraries they link are built once into build-windows/deps/. The font generator of the Linux
# build makes the font tables.
WINDOWS_PROGRAMS = fotosom politon riscotom assina politon-live pinoscom cascata cascata-keyer
windows: build
	@CASCATA_WINDOWS=1 ./tools/install-deps.sh
	@./tools/windows/build-deps.sh build-windows $(JOBS)
	@cmake -S . -B build-windows $(call generator,build-windows) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/tools/windows/mingw-toolchain.cmake \
	  -DCASCATA_WINDOWS_PREFIX=$(CURDIR)/build-windows/deps/prefix \
	  -DCASCATA_FONTGEN=$(CURDIR)/$(BUILD)/tools/cascata_fontgen >/dev/null
	@cmake --build build-windows -j $(JOBS) --target $(WINDOWS_PROGRAMS)
	@./tools/windows/pack.sh build-windows

# The Windows programs under Wine (a prefix inside build-windows/, no display): headless runs
# whose files must match the Linux build's byte for byte, the window programs' lines reaching
# the console they were started from, assina killed while it rewrites MMSSTV's settings, Ctrl+C
# ending a program in order as on Linux, and the installer installing and uninstalling.
test-windows: windows
	@./tools/windows/smoke-test.sh $(BUILD) build-windows
	@./tools/windows/kill-test.sh build-windows
	@./tools/windows/ctrl-c-test.sh $(BUILD) build-windows
	@./tools/windows/console-test.sh build-windows
	@./tools/windows/installer-test.sh $(BUILD) build-windows
	@./tools/windows/run-tests.sh build-windows $(JOBS)

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz build-windows
