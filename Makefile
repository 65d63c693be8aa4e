# The two set-up commands: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Ninja keeps to one progress line and shows errors in full; a build folder made earlier with
# another generator keeps it, without make's directory lines.
generator = $(if $(wildcard $(1)/CMakeCache.txt),,-G Ninja)
MAKEFLAGS += --no-print-directory

.PHONY: all deps build run test bench sanitize install clean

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

# The tests once more, built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	@cmake -S . -B build-sanitize $(call generator,build-sanitize) -DCMAKE_BUILD_TYPE=Debug -DCASCATA_SANITIZE=ON >/dev/null
	@cmake --build build-sanitize -j $(JOBS)
	@LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir build-sanitize --output-on-failure --progress -j $(JOBS)

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz
