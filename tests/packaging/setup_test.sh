#!/bin/sh
# The set-up script as a new user meets it, on a machine where none of the packages are
# there yet: commands of its own stand in for apt, dpkg, id and sudo, and PATH holds
# nothing else but the plain tools, so nothing is installed. Without root and without a
# sudo that can run, it names every package to install and stops; as root it says how
# many packages apt really installs and names each one it fetches and sets up.
# Usage: setup_test.sh SOURCE_DIR
set -u
SRC=$1
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

mkdir "$T/bin"
for tool in sh sed tr sort awk grep mktemp cat wc rm head cut dirname; do
  ln -s "$(command -v "$tool")" "$T/bin/$tool"
done
# Nothing is installed.
printf '#!/bin/sh\nexit 1\n' >"$T/bin/dpkg-query"
# apt: each package asked for needs one more; a real install prints apt's own lines.
cat >"$T/bin/apt-get" <<'APT'
#!/bin/sh
echo "apt-get $*" >>"$LOG"
case " $* " in *" update "*) exit 0 ;; esac
sim=0
for a in "$@"; do [ "$a" = -s ] && sim=1; done
n=0
for a in "$@"; do
  case "$a" in -*|install) continue ;; esac
  n=$((n + 1))
  if [ $sim -eq 1 ]; then
    echo "Inst $a (1.0 Debian:12/stable [amd64])"
    echo "Inst lib$a-dep (1.0 Debian:12/stable [amd64])"
  else
    echo "Get:$n http://mirror.invalid/debian bookworm/main amd64 $a amd64 1.0-$n [12.3 kB]"
    echo "Get:$n http://mirror.invalid/debian bookworm/main amd64 lib$a-dep amd64 2.0 [1 kB]"
    echo "Setting up lib$a-dep (2.0) ..."
    echo "Setting up $a (1.0-$n) ..."
  fi
done
APT
export LOG="$T/apt.log"
chmod +x "$T/bin/"*

run_setup() {  # uid, then whether sudo is there: none, password or works
  rm -f "$T/bin/sudo" "$T/bin/id" "$LOG"
  printf '#!/bin/sh\necho %s\n' "$1" >"$T/bin/id"
  case "$2" in
    password) printf '#!/bin/sh\necho "sudo: a password is required" >&2\nexit 1\n' >"$T/bin/sudo" ;;
    works) printf '#!/bin/sh\n[ "$1" = -n ] && shift\n"$@"\n' >"$T/bin/sudo" ;;
  esac
  chmod +x "$T/bin/"*
  PATH="$T/bin" sh "$SRC/scripts/setup.sh" run </dev/null >"$T/out" 2>"$T/err"
}

packages="cmake make g++ libsdl2-dev fonts-lato fonts-noto-cjk"
for case in "1000 none" "1000 password"; do
  # shellcheck disable=SC2086
  run_setup $case
  code=$?
  [ $code -eq 1 ] || fail "$case: exits $code, not 1"
  for p in $packages; do
    grep -qw -- "$p" "$T/err" || fail "$case: does not name $p: $(cat "$T/err")"
  done
  grep -q "apt-get install" "$T/err" || fail "$case: does not give the command to install them"
  [ -f "$LOG" ] && fail "$case: ran apt-get without root: $(cat "$LOG")"
done

for case in "0 none" "1000 works"; do
  # shellcheck disable=SC2086
  run_setup $case
  code=$?
  [ $code -eq 0 ] || fail "$case: exits $code: $(cat "$T/err")"
  asked=$(sed -n 's/^Installing \([0-9]*\) packages.*/\1/p' "$T/out")
  total=$(sed -n "s/^Installing [0-9]* packages for 'run' (\([0-9]*\) with what they need).*/\1/p" "$T/out")
  [ -n "$asked" ] && [ "$total" = $((asked * 2)) ] || fail "$case: does not say apt installs $((asked * 2)): $(head -n 3 "$T/out")"
  grep -q "^Set up $total packages" "$T/out" || fail "$case: no closing count"
  for p in $packages; do
    grep -qx "  set up $p" "$T/out" || fail "$case: does not name $p as set up"
    grep -qx "  set up lib$p-dep" "$T/out" || fail "$case: does not name lib$p-dep, which $p needs"
    grep -q "^  fetching $p 1.0-" "$T/out" || fail "$case: does not name $p as fetched"
  done
  grep -q "amd64" "$T/out" && fail "$case: names an architecture for a package: $(grep amd64 "$T/out" | head -n 2)"
done

[ $status -eq 0 ] && echo "the set-up names every package"
exit $status
