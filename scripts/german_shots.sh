#!/bin/sh
# The German pictures in docs/de, one for each script there. A script's first line is
# "# shot SCREEN FRAME": the screen the program opens on and the frame to render. Each
# runs on a fresh data folder that holds German and four German names.
set -eu
bin=build/release/frontends/desktop/tapkeizer
for script in docs/de/*.script; do
  name=$(basename "$script" .script)
  set -- $(sed -n '1s/^# shot //p' "$script")
  dir=build/shot-de-$name
  rm -rf "$dir"
  mkdir -p "$dir"
  printf '[player]\nplayer1 = Lena\nplayer2 = Jonas\nplayer3 = Mia\nplayer4 = Leon\n[settings]\naantalspelers = 2\ntaal = 3\n' \
    > "$dir/data.ini"
  SDL_VIDEODRIVER=offscreen "$bin" --seed 14 --window 1920x1080 --data-dir "$dir" --screen "$1" \
    --script "$script" --screenshot "docs/de/$name.png" --frames "$2"
done
