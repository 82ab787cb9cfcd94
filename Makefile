# Thin wrapper around the CMake presets. `make run` and `make test` install what is
# missing first, so both work on a fresh Debian machine.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

.PHONY: run test soak build setup clean screenshot

setup:
	@sh scripts/setup.sh

build: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	./build/release/frontends/desktop/tapkeizer $(ARGS)

test: setup
	@cmake --preset test >/dev/null
	@cmake --build --preset test -j $(JOBS)
	ctest --preset test -j $(JOBS)
	@$(MAKE) --no-print-directory tsan-sim SIM_ARGS="--games 8 --players 4 --jobs 4"

# The simulator's threads under ThreadSanitizer: any race fails the run.
.PHONY: tsan-sim
tsan-sim:
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS)
	TSAN_OPTIONS=halt_on_error=1 ./build/tsan/tapkeizer-sim $(SIM_ARGS) --failures build >/dev/null

# The long run: thousands of whole games of every player count under AddressSanitizer
# and UBSan with every rule checked, then many more games under ThreadSanitizer.
SOAK_GAMES ?= 2000
soak: setup
	@cmake --preset test >/dev/null
	@cmake --build --preset test -j $(JOBS) --target tapkeizer-sim
	@for p in 2 3 4 5 6; do \
	  ./build/test/tapkeizer-sim --games $(SOAK_GAMES) --players $$p --seed $$((p * 1000000)) --jobs $(JOBS) \
	      --failures build >/dev/null \
	    || exit 1; \
	done
	@$(MAKE) --no-print-directory tsan-sim SIM_ARGS="--games $(SOAK_GAMES) --players 6 --jobs $(JOBS)"

screenshot: build
	SDL_VIDEODRIVER=offscreen ./build/release/frontends/desktop/tapkeizer --data-dir build/shot-data --seed 14 --window 1920x1080 \
		--script docs/board.script --screenshot docs/board.png --frames 18

clean:
	rm -rf build
