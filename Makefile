# Thin wrapper around the CMake presets. `make run` and `make test` install what is
# missing first, so both work on a fresh Debian machine.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

.PHONY: run test build setup clean screenshot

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

screenshot: build
	SDL_VIDEODRIVER=offscreen ./build/release/frontends/desktop/tapkeizer --data-dir build/shot-data --seed 14 --window 1920x1080 --screen bordspel \
		--script docs/board.script --screenshot docs/board.png --frames 18

clean:
	rm -rf build
