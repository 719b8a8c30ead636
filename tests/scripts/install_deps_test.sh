#!/bin/sh
# scripts/install-deps against stand-ins for dpkg, id, sudo and apt-get: which packages
# it finds missing, and how it installs them or says how to.
set -u
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

cat >"$work/bin/dpkg" <<'FAKE'
#!/bin/sh
[ "$1" = -s ] || exit 2
for p in $INSTALLED; do
  if [ "$p" = "$2" ]; then echo "Package: $2"; echo "Status: install ok installed"; exit 0; fi
done
echo "dpkg-query: package '$2' is not installed" >&2
exit 1
FAKE
cat >"$work/bin/id" <<'FAKE'
#!/bin/sh
echo "$FAKE_UID"
FAKE
cat >"$work/bin/sudo" <<'FAKE'
#!/bin/sh
[ "$SUDO_WORKS" = yes ] || exit 1
[ "$1" = -n ] && shift
echo "sudo" >>"$LOG"
"$@"
FAKE
cat >"$work/bin/apt-get" <<'FAKE'
#!/bin/sh
echo "apt-get $*" >>"$LOG"
FAKE
chmod +x "$work/bin/"*

failures=0
# name, installed packages, uid, sudo works, needs, expected exit, expected log, expected
# text in the output (empty: no output at all)
check() {
  name=$1
  : >"$work/log"
  out=$(PATH="$work/bin:/usr/bin:/bin" INSTALLED=$2 FAKE_UID=$3 SUDO_WORKS=$4 LOG="$work/log" sh "$script" $5 2>&1)
  code=$?
  log=$(cat "$work/log")
  if [ -z "$8" ]; then shown=$([ -z "$out" ] && echo yes); else shown=$(printf '%s\n' "$out" | grep -qF -- "$8" && echo yes); fi
  if [ "$code" != "$6" ] || [ "$log" != "$7" ] || [ "$shown" != yes ]; then
    echo "FAIL $name: exit $code (want $6)"
    echo "  log: $log"
    echo "  want: $7"
    echo "  output: $out"
    echo "  want in output: $8"
    failures=$((failures + 1))
  fi
}

# The lists come from the script itself, so that a need's new package changes no case here;
# what is checked is which of them are found missing and how they are installed.
sorted() { printf '%s\n' $1 | sort -u | tr '\n' ' ' | sed 's/ $//'; }
without() { printf '%s\n' $1 | grep -vxF -e "$2" | tr '\n' ' '; }
build=$(sorted "$(sh "$script" --print build)")
tests=$(sorted "$(sh "$script" --print test)")
test_only=$(sorted "$(printf '%s\n' $tests | grep -vxF "$(printf '%s\n' $build)")")
check "all there" "$tests" 1000 no "build test" 0 "" ""
check "root installs only what is missing" "$(without "$build" ninja-build)" 0 no build 0 \
  "apt-get update -qq
apt-get install -y -qq --no-install-recommends ninja-build" "installing: ninja-build"
check "the test need includes the build need" "$build" 0 no test 0 \
  "apt-get update -qq
apt-get install -y -qq --no-install-recommends $test_only" "installing: $test_only"
check "sudo without a password" "" 1000 yes build 0 \
  "sudo
sudo
apt-get update -qq
sudo
apt-get install -y -qq --no-install-recommends $build" "installing: $build"
check "neither root nor sudo: the command to run" "g++" 1000 no build 1 "" \
  "sudo apt-get update && sudo apt-get install -y --no-install-recommends $(sorted "$(without "$build" g++)")"
check "check only" "g++" 0 no "--check build" 1 "" "missing: $(sorted "$(without "$build" g++)")"
check "print the packages" "" 0 no "--print bench" 0 "" "libbenchmark-dev"
check "an unknown need" "" 0 no "tests" 64 "" "unknown need 'tests'"
check "no need at all" "" 0 no "" 64 "" "usage:"
check "help" "" 0 no "--help" 0 "" "usage:"

[ "$failures" -eq 0 ] || exit 1
echo "install-deps: all cases pass"
