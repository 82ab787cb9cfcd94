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

# The pictures in the README: the main menu, the set-up screen, the board, the pause menu
# and the board under the developer overlay, each from a fresh data folder.
SHOT = SDL_VIDEODRIVER=offscreen ./build/release/frontends/desktop/tapkeizer --seed 14 --window 1920x1080
screenshot: build
	rm -rf build/shot-data build/shot-menu build/shot-setup build/shot-pause build/shot-overlay
	$(SHOT) --data-dir build/shot-menu --script docs/menu.script --screenshot docs/menu.png --frames 2
	$(SHOT) --data-dir build/shot-setup --script docs/setup.script --screenshot docs/setup.png --frames 34
	$(SHOT) --data-dir build/shot-data --screen bordspel --script docs/board.script --screenshot docs/board.png --frames 18
	$(SHOT) --data-dir build/shot-pause --screen bordspel --script docs/pause.script --screenshot docs/pause.png --frames 10
	$(SHOT) --data-dir build/shot-overlay --screen bordspel --script docs/overlay.script --screenshot docs/overlay.png --frames 8

clean:
	rm -rf build
