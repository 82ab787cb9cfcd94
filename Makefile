# Thin wrapper around the CMake presets. `make run` and `make test` install what is
# missing first, so both work on a fresh Debian machine.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=
FUZZ_TARGETS = settings_file ini_roundtrip script text_layout snapshot house_cards stats
# make fuzz: each target long enough for 10^7 executions on FUZZ_JOBS = 8 cores (its rate
# on one core of a busy machine, with its data folder in memory, and half as much again).
# FUZZ_SECONDS=N gives every target N seconds instead.
FUZZ_JOBS ?= 8
FUZZ_SECONDS_settings_file = 900
FUZZ_SECONDS_ini_roundtrip = 540
FUZZ_SECONDS_script = 840
FUZZ_SECONDS_text_layout = 500
FUZZ_SECONDS_snapshot = 3000
FUZZ_SECONDS_house_cards = 420
FUZZ_SECONDS_stats = 330
fuzz_seconds = $(or $(FUZZ_SECONDS),$(FUZZ_SECONDS_$(1)))
# The targets that write files run many times faster on a folder in memory.
FUZZ_TMP := $(shell [ "$$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ] && echo /dev/shm || echo $${TMPDIR:-/tmp})
# So do the tests and the simulator: the game keeps its state at every turn, each write
# made sure on disk, which costs a disk more than the game itself.
TEST_TMP ?= $(FUZZ_TMP)

# Emscripten's tools need Debian's node modules (acorn) even when another node comes
# first on PATH.
# Each build folder compiles with its own copy of Emscripten's cache (scripts/web_cache.sh).
WEB_CACHE = $(CURDIR)/build/web-emcache
WEB_ENV = NODE_PATH=$$(dpkg -L node-acorn 2>/dev/null | grep -m1 '/nodejs$$' || echo /usr/share/nodejs) EM_CACHE=$(WEB_CACHE)
PORT ?= 8080

.PHONY: run test soak build setup setup-run setup-web setup-bench clean screenshot fuzz fuzz-build bench web web-build serve web-screenshot package sounds

# What each command installs: only what building and playing needs for `make run`, the
# browser build's tools for `make web`, everything for `make test`, and for `make bench`
# that and an X server without a screen.
setup:
	@sh scripts/setup.sh test

setup-run:
	@sh scripts/setup.sh run

setup-web:
	@sh scripts/setup.sh web

setup-bench:
	@sh scripts/setup.sh bench

build: setup-run
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	./build/release/frontends/desktop/tapkeizer $(ARGS)

# The Debian package of the desktop program, in build/release (tapkeizer_VERSION_ARCH.deb).
package: build
	@cd build/release && cpack

# The ThreadSanitizer games and the fuzz runs first, the whole suite last, so its summary
# closes the run.
test: setup fuzz-build
	@cmake --preset test >/dev/null
	@cmake --build --preset test -j $(JOBS)
	@$(MAKE) --no-print-directory tsan-sim SIM_ARGS="--games 8 --players 4 --jobs 4"
	@$(MAKE) --no-print-directory tsan-raster
	@$(MAKE) --no-print-directory package-build
	ctest --preset fuzz -j $(JOBS)
	TMPDIR=$(TEST_TMP) ctest --preset test -j $(JOBS)

# What the install test packages: the release program, its art, its icons, the man page
# and the changelog.
.PHONY: package-build
package-build:
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target tapkeizer tapkeizer-icons tapkeizer-package-files

# The simulator's threads under ThreadSanitizer: any race fails the run. The same build
# holds the desktop's raster queue test (tsan-raster).
.PHONY: tsan-sim
tsan-sim:
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS)
	TMPDIR=$(TEST_TMP) TSAN_OPTIONS=halt_on_error=1 ./build/tsan/tapkeizer-sim $(SIM_ARGS) --failures build >/dev/null

# The desktop's raster threads under ThreadSanitizer (built by tsan-sim), the window
# resized while they work. Debian's SDL is not built for it: the suppressions leave out
# what happens inside SDL's own libraries, and nothing else.
.PHONY: tsan-raster
tsan-raster:
	TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/tests/desktop/tsan_sdl.supp" \
		./build/tsan/tapkeizer_raster_tsan_tests --gtest_brief=1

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

fuzz-build: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)

# Each fuzz target in turn on FUZZ_JOBS cores, on its seed corpus and what earlier runs
# found (kept in build/fuzz), its data folders in FUZZ_TMP; a crashing input is saved in
# build/fuzz/fuzz/artifacts.
fuzz: fuzz-build
	@$(foreach t,$(FUZZ_TARGETS),\
		echo "fuzzing $(t) for $(call fuzz_seconds,$(t)) s on $(FUZZ_JOBS) cores, files in $(FUZZ_TMP)" && \
		TMPDIR=$(FUZZ_TMP) ./build/fuzz/fuzz/$(t)_fuzz -fork=$(FUZZ_JOBS) -max_total_time=$(call fuzz_seconds,$(t)) \
			-timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=build/fuzz/fuzz/artifacts/$(t)- \
			build/fuzz/fuzz/corpus/$(t) fuzz/corpus/$(t) || exit 1;)

# The frame and drawing benchmarks, then the program's start-up and idle cost against
# bare SDL2 programs, side by side (bench/README.md tells what each figure means).
# BASE=DIR also measures an earlier build in the same run, as the figures of "today": DIR
# holds its frontends/desktop/tapkeizer and its browser build in web/.
BASE ?=
# An earlier build is measured against this build's yardsticks.
BASE_TOOLS = REF=build/release/bench/tapkeizer_reference COUNTER=build/release/bench/libtapkeizer_alloc_count.so
bench: setup-bench build web
	./build/release/bench/tapkeizer_bench $(ARGS)
	@printf '%-40s %11s %11s %7s\n' figure game reference ratio
	@SDL_VIDEODRIVER=offscreen sh bench/side_by_side.sh build/release offscreen
	@if [ -n "$(BASE)" ]; then SDL_VIDEODRIVER=offscreen $(BASE_TOOLS) sh bench/side_by_side.sh $(BASE) "offscreen (BASE)"; fi
	@if command -v xvfb-run >/dev/null; then SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1920x1080x24" \
		sh bench/side_by_side.sh build/release x11; else echo "(no X11 figures: the xvfb package is not installed)"; fi
	@if [ -n "$(BASE)" ] && command -v xvfb-run >/dev/null; then SDL_VIDEODRIVER=x11 $(BASE_TOOLS) \
		xvfb-run -a -s "-screen 0 1920x1080x24" sh bench/side_by_side.sh $(BASE) "x11 (BASE)"; fi
	node bench/phone_bench.js $(if $(BASE),$(BASE)/web) build/web

# The pictures in the README: the main menu, the set-up screen, the board, the pause menu,
# the board under the developer overlay and a card with names in three scripts, each from
# a fresh data folder.
SHOT = SDL_VIDEODRIVER=offscreen ./build/release/frontends/desktop/tapkeizer --seed 14 --window 1920x1080

# The browser version, staged in build/web.
web: setup-web web-build

web-build:
	@sh scripts/web_cache.sh $(WEB_CACHE)
	@$(WEB_ENV) emcmake cmake --preset web >/dev/null
	@$(WEB_ENV) cmake --build --preset web -j $(JOBS)

serve: web
	node frontends/web/serve.js build/web $(PORT)

web-screenshot: web
	node frontends/web/screenshot.js docs/web-phone.png

screenshot: build
	rm -rf build/shot-data build/shot-menu build/shot-setup build/shot-pause build/shot-overlay build/shot-card build/shot-house
	$(SHOT) --data-dir build/shot-menu --script docs/menu.script --screenshot docs/menu.png --frames 2
	$(SHOT) --data-dir build/shot-setup --script docs/setup.script --screenshot docs/setup.png --frames 34
	$(SHOT) --data-dir build/shot-data --screen bordspel --script docs/board.script --screenshot docs/board.png --frames 18
	$(SHOT) --data-dir build/shot-pause --screen bordspel --script docs/pause.script --screenshot docs/pause.png --frames 10
	$(SHOT) --data-dir build/shot-overlay --screen bordspel --script docs/overlay.script --screenshot docs/overlay.png --frames 8
	$(SHOT) --data-dir build/shot-card --screen bordspel --script docs/card.script --screenshot docs/card.png --frames 40
	rm -rf build/shot-hall build/shot-reset build/shot-win && mkdir -p build/shot-hall build/shot-reset build/shot-win
	cp docs/achievements-stats.json build/shot-hall/stats.json && cp docs/achievements-stats.json build/shot-reset/stats.json
	printf '[settings]\ntaal = 2\n' > build/shot-reset/data.ini
	printf '[player]\nplayer1 = Sanne\nplayer2 = Joris\nplayer3 = Fatima\n[settings]\naantalspelers = 2\ntaal = 1\n' > build/shot-win/data.ini
	$(SHOT) --data-dir build/shot-hall --screen achievements --script docs/achievements.script --screenshot docs/achievements.png --frames 3
	$(SHOT) --data-dir build/shot-reset --screen achievements --script docs/achievements-reset.script --screenshot docs/achievements-reset.png --frames 6
	$(SHOT) --data-dir build/shot-win --screen bordspel --script docs/win.script --screenshot docs/win.png --frames 6
	mkdir -p build/shot-house && cp docs/kaarten.json build/shot-house/kaarten.json
	$(SHOT) --data-dir build/shot-house --screen game_settings --script docs/house_cards.script --screenshot docs/house-cards.png --frames 8
	rm -rf build/shot-house && mkdir -p build/shot-house && sed 's/"mode": "mixed"/"mode": "house"/' docs/kaarten.json > build/shot-house/kaarten.json
	$(SHOT) --data-dir build/shot-house --screen bordspel --script docs/house_card.script --screenshot docs/house-card.png --frames 380

# Every sound effect as a WAV file in docs/sounds, with a picture of their waveforms
# and spectrograms.
sounds: build
	./build/release/tapkeizer-sounds docs/sounds
	rsvg-convert docs/sounds/waveforms.svg -o docs/sounds/waveforms.png

clean:
	rm -rf build
