# Thin wrapper around the CMake presets. `make run` and `make test` install what is
# missing first, so both work on a fresh Debian machine.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

# Emscripten's tools need Debian's node modules (acorn) even when another node comes
# first on PATH.
WEB_ENV = NODE_PATH=$$(dpkg -L node-acorn 2>/dev/null | grep -m1 '/nodejs$$' || echo /usr/share/nodejs)
PORT ?= 8080

.PHONY: run test build setup clean screenshot web web-build serve web-screenshot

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

# The browser version, staged in build/web.
web: setup web-build

web-build:
	@$(WEB_ENV) emcmake cmake --preset web >/dev/null
	@$(WEB_ENV) cmake --build --preset web -j $(JOBS)

serve: web
	node frontends/web/serve.js build/web $(PORT)

web-screenshot: web
	node frontends/web/screenshot.js docs/web-phone.png

screenshot: build
	SDL_VIDEODRIVER=offscreen ./build/release/frontends/desktop/tapkeizer --data-dir build/shot-data --seed 14 --window 1920x1080 \
		--script docs/board.script --screenshot docs/board.png --frames 18

clean:
	rm -rf build
