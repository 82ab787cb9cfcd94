#!/bin/sh
# Every screen of the game on the desktop, for docs/screens (after make build):
# sh docs/screens/desktop.sh. Each picture starts from a fresh data folder.
set -e
B=./build/release/frontends/desktop/tapkeizer
O=docs/screens
shot() { name=$1; screen=$2; frames=$3; script=$4; D=$(mktemp -d); printf '[settings]\naantalspelers = 3\n' > $D/data.ini; [ -n "$5" ] && printf "$5" >> $D/data.ini; printf "$script" > $D/s.txt; SDL_VIDEODRIVER=offscreen $B --data-dir $D --seed 8 --window 1920x1080 --screen $screen --script $D/s.txt --screenshot $O/desktop-$name.png --frames $frames; }
shot menu menu 5 "frames 1\n"
shot menu-saved menu 5 "frames 1\n" '[pauze]\npauze = 1\n'
shot menu-question menu 8 "frames 1\ntap nieuw_spel\n" '[pauze]\npauze = 1\n'
shot setup settings 5 "frames 1\n"
shot options game_settings 5 "frames 1\n"
shot information game_info 5 "frames 1\n"
shot board bordspel 90 "frames 1\n"
shot card-waiting bordspel 6 "frames 2\ntap dobbelsteen\n"
shot card bordspel 40 "frames 2\ntap dobbelsteen\n"
shot pause bordspel 8 "frames 1\nkey back\n"
shot pause-question bordspel 12 "frames 1\nkey back\ntap menu_knop\n"
shot walk-the-line minigame1 5 "frames 1\n"
shot where-is-my-beer minigame2 5 "frames 1\n"
shot menu-continue-failed menu 8 "frames 1\ntap doorgaan\n" '[pauze]\npauze = 1\n'
