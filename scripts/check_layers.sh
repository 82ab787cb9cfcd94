#!/bin/sh
# The rooms of src/ from the lowest to the highest. A file may include its own room and
# the rooms below it, never one above: the engine knows nothing of the game, the rules
# nothing of the screens, and only src/game/ puts the whole program together. Every file
# counts, in a subfolder of a room too. Besides the order it refuses
#  - an include of the project's own header in angle brackets (it compiles, as src/ is on
#    the include path, but it hides from this check and reads as a system header);
#  - a forward declaration of a type that a higher room defines (`class SharedState;` in
#    the engine reaches up as surely as an include does);
#  - an include cycle between modules, anywhere: a module is x.h with x.cpp, and it
#    includes another when either of its files includes the other's header.
# One reach up is known and let stand, listed in KNOWN as file:type: the world carries the
# game's shared state for every element's handlers (world.state()), declared and never
# looked into. It is printed each run, so it stays in sight.
# `--list` prints every include that crosses rooms as well as the faults.
# Usage: check_layers.sh [--list] [SRC_DIR]
set -eu
ORDER="draw typeset storage sound engine cues state text look cards board minigames extras screens game"
KNOWN="engine/world.h:SharedState"
LIST=0
if [ "${1:-}" = "--list" ]; then LIST=1; shift; fi
SRC=${1:-$(CDPATH= cd -- "$(dirname -- "$0")/../src" && pwd)}
cd "$SRC"
FILES=$(find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||' | LC_ALL=C sort)
[ -n "$FILES" ] || { echo "no sources under $SRC"; exit 1; }

# shellcheck disable=SC2086  # the file names have no spaces
exec awk -v order="$ORDER" -v list="$LIST" -v letstand="$KNOWN" '
function dirof(p) { sub(/\/[^\/]*$/, "", p); return p }
function roomof(p) { sub(/\/.*/, "", p); return p }
function moduleof(p) { sub(/\.(h|cpp)$/, "", p); return p }
function place(line) { return "src/" FILENAME ":" line }
function fault(kind, text) { faults[kind]++; out[++nout] = sprintf("%-8s %s", kind, text) }
function ranked(r) { return (r in rank) ? rank[r] : -1 }
function strong(v,    i, w, n) {
    idx[v] = low[v] = ++counter
    stack[++sp] = v; onstack[v] = 1
    for (i = 1; i <= deg[v]; i++) {
        w = adj[v, i]
        if (!(w in idx)) { strong(w); if (low[w] < low[v]) low[v] = low[w] }
        else if (onstack[w] && idx[w] < low[v]) low[v] = idx[w]
    }
    if (low[v] != idx[v]) return
    n = 0
    do { w = stack[sp--]; onstack[w] = 0; comp[++n] = w } while (w != v)
    if (n > 1) cycle(n)
}
# One shortest way round the strongly connected modules, and the others among them.
function cycle(n,    i, s, head, tail, q, u, j, w, path, rest, seen, back) {
    ncomp++
    s = comp[1]
    for (i = 2; i <= n; i++) if (comp[i] < s) s = comp[i]
    for (i = 1; i <= n; i++) incomp[comp[i]] = ncomp
    head = 1; tail = 0; q[++tail] = s; seen[s] = 1; back = ""
    while (head <= tail && back == "") {
        u = q[head++]
        for (j = 1; j <= deg[u]; j++) {
            w = adj[u, j]
            if (incomp[w] != ncomp) continue
            if (w == s) { back = u; break }
            if (!(w in seen)) { seen[w] = 1; prev[w] = u; q[++tail] = w }
        }
    }
    path = s
    for (u = back; u != s; u = prev[u]) { path = u " -> " path; onpath[u] = ncomp }
    path = s " -> " path
    rest = ""
    for (i = n; i >= 1; i--)
        if (comp[i] != s && onpath[comp[i]] != ncomp) rest = rest " " comp[i]
    fault("CYCLE", path (rest == "" ? "" : "  (and" rest ")"))
}
BEGIN {
    nrooms = split(order, rooms, " ")
    for (i = 1; i <= nrooms; i++) rank[rooms[i]] = i
    for (i = 1; i < ARGC; i++) files[ARGV[i]] = 1
    nknown = split(letstand, knownlist, " ")
    for (i = 1; i <= nknown; i++) allowed[knownlist[i]] = 1
}
FNR == 1 {
    room = roomof(FILENAME)
    module = moduleof(FILENAME)
    if (FILENAME == room) room = ""
    else if (!(room in rank) && !(room in unknown)) {
        unknown[room] = 1
        fault("ROOM", "src/" room "/ is not in the order of rooms (" order ")")
    }
    if (!(module in known)) { known[module] = 1; modules[++nmodules] = module }
    if (FILENAME ~ /\.h$/) header[module] = 1
    inblock = 0
}
# Comments are no code: a block comment is skipped whole, a line comment from its start.
{
    line = $0
    if (inblock) { if (line !~ /\*\//) next; sub(/.*\*\//, "", line); inblock = 0 }
    while (line ~ /\/\*/) {
        if (line ~ /\/\*.*\*\//) { sub(/\/\*[^*]*\*+([^\/*][^*]*\*+)*\//, " ", line); continue }
        sub(/\/\*.*/, "", line); inblock = 1
    }
    sub(/\/\/.*/, "", line)
}
line ~ /^[ \t]*#[ \t]*include[ \t]*[<"]/ {
    angle = line ~ /include[ \t]*</
    target = line
    sub(/^[^<"]*[<"]/, "", target); sub(/[>"].*/, "", target)
    if (angle) {
        if ((target in files) || (roomof(target) in rank)) fault("ANGLE", place(FNR) " -> <" target ">")
        next
    }
    if (target !~ /\//) target = (FILENAME ~ /\// ? dirof(FILENAME) "/" : "") target
    to = moduleof(target)
    if (to != module) { edges[++nedges] = module SUBSEP to }
    to_room = roomof(target)
    if (to_room == room) next
    verdict = "ok"
    if (ranked(to_room) < 0 || ranked(to_room) > ranked(room)) verdict = "AGAINST"
    if (verdict == "AGAINST") fault("AGAINST", place(FNR) " -> " target)
    else if (list) out[++nout] = sprintf("%-8s %s -> %s", "ok", place(FNR), target)
    crossing++
    next
}
# A type named with its body (or its base list) is defined here; with a bare semicolon it
# is only declared.
line ~ /^[ \t]*(class|struct|enum[ \t]+class|enum[ \t]+struct|union)[ \t]+[A-Za-z_]/ {
    rest = line
    sub(/^[ \t]*(class|struct|enum[ \t]+class|enum[ \t]+struct|union)[ \t]+/, "", rest)
    name = rest; sub(/[^A-Za-z0-9_].*/, "", name)
    sub(/^[A-Za-z0-9_]*[ \t]*/, "", rest)
    if (rest ~ /^(:[^;{]*)?;/) {
        nfwd++; fwdname[nfwd] = name; fwdroom[nfwd] = room; fwdat[nfwd] = place(FNR); fwdfile[nfwd] = FILENAME
    }
    else defined[name, room] = 1
}
END {
    for (k = 1; k <= nfwd; k++) {
        name = fwdname[k]; from = ranked(fwdroom[k])
        own = ""; above = ""
        for (i = 1; i <= nrooms; i++)
            if ((name, rooms[i]) in defined) { if (i <= from) own = rooms[i]; else if (above == "") above = rooms[i] }
        if (own != "" || above == "") continue
        if ((fwdfile[k] ":" name) in allowed) out[++nout] = sprintf("%-8s %s declares %s, a type of %s/ (let stand)", "known", fwdat[k], name, above)
        else fault("FORWARD", fwdat[k] " declares " name ", a type of " above "/")
    }
    for (k = 1; k <= nedges; k++) {
        split(edges[k], e, SUBSEP)
        if (!(e[2] in header) || (e[1], e[2]) in linked) continue
        linked[e[1], e[2]] = 1
        adj[e[1], ++deg[e[1]]] = e[2]
    }
    for (i = 1; i <= nmodules; i++) if (!(modules[i] in idx)) strong(modules[i])
    for (i = 1; i <= nout; i++) print out[i]
    printf "%d includes cross rooms, %d against the order %s; %d angle-bracket includes of the project'\''s headers, %d forward declarations of a higher room'\''s types, %d include cycles between modules\n", crossing, faults["AGAINST"], order, faults["ANGLE"], faults["FORWARD"], faults["CYCLE"]
    total = faults["AGAINST"] + faults["ANGLE"] + faults["FORWARD"] + faults["CYCLE"] + faults["ROOM"]
    exit total > 0
}
' $FILES
