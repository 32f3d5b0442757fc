#!/usr/bin/env bash
# scripts/build configures a folder again exactly when it is given options that differ from
# the ones it was last configured with. A stand-in cmake records what it is asked to do.
set -uo pipefail
build=${1:?usage: build_script_test.sh path/to/scripts/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat >"$work/bin/cmake" <<'FAKE'
#!/usr/bin/env bash
if [ "$1" = "-S" ]; then echo "configure ${*:7}" >>"$CALLS"; mkdir -p "$4"; touch "$4/build.ninja"; fi
FAKE
chmod +x "$work/bin/cmake"
export CALLS=$work/calls PATH=$work/bin:$PATH
status=0
step() {  # step EXPECTED-CONFIGURE|- [OPTIONS...]
  local want=$1
  shift
  : >"$CALLS"
  "$build" "$work/out" "$@" >/dev/null
  local got
  got=$(cat "$CALLS")
  [ "$want" = - ] && want=""
  if [ "$got" != "$want" ]; then echo "FAIL options '$*': wanted '$want', got '$got'"; status=1; else echo "ok   '$*'"; fi
}
step "configure -DA=1" -DA=1
step - -DA=1
step -
step "configure -DA=2" -DA=2
step "configure -DA=2 -DB=ON" -DA=2 -DB=ON
step - -DA=2 -DB=ON
exit $status
