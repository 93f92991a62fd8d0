# The two commands a player or developer needs: make play, make test.
PRESET ?= dev
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: play test test-asan bench fuzz build configure bootstrap clean

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then cmake --preset $(PRESET); fi

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	$(BUILD_DIR)/flumora

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The whole suite again, built with the address and undefined-behaviour sanitizers.
test-asan:
	@$(MAKE) --no-print-directory test PRESET=asan

bench: bootstrap
	@if [ ! -f build/release/build.ninja ]; then cmake --preset release; fi
	cmake --build build/release -j $(JOBS)
	@for b in build/release/bench/*_bench; do echo "== $$b"; QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy $$b; done

# Each libFuzzer harness for FUZZ_SECONDS (not part of `make test`); findings end it with an error.
FUZZ_SECONDS ?= 60
fuzz:
	@scripts/bootstrap fuzz
	@if [ ! -f build/fuzz/build.ninja ]; then cmake --preset fuzz; fi
	cmake --build build/fuzz -j $(JOBS)
	@fuzz/run build/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
