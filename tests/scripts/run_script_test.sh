#!/usr/bin/env bash
# scripts/run keeps a good build quiet and starts the game; a failed build stops it with the
# build's exit status and the tail of the build's output on stderr. Stand-in setup, build and
# game binary record what happens.
set -uo pipefail
run=${1:?usage: run_script_test.sh path/to/scripts/run}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/scripts" "$work/tree/build/apps"
cp "$run" "$work/tree/scripts/run"
printf '#!/usr/bin/env bash\nexit 0\n' >"$work/tree/scripts/setup"
cat >"$work/tree/scripts/build" <<'FAKE'
#!/usr/bin/env bash
for i in $(seq 1 100); do echo "build line $i"; done
echo "build error on stderr" >&2
exit "${BUILD_STATUS:-0}"
FAKE
printf '#!/usr/bin/env bash\necho "game started $*"\n' >"$work/tree/build/apps/skylatch"
chmod +x "$work/tree/scripts/"* "$work/tree/build/apps/skylatch"
export TMPDIR=$work
status=0
fail() { echo "FAIL $*"; status=1; }

out=$(BUILD_STATUS=0 "$work/tree/scripts/run" --fast 2>"$work/err")
code=$?
[ $code -eq 0 ] || fail "good build: exit $code"
[ "$out" = "game started --content $work/tree/content --fast" ] || fail "good build: stdout '$out'"
[ ! -s "$work/err" ] || fail "good build: stderr not quiet: $(cat "$work/err")"
ls "$work"/skylatch-build.*.log >/dev/null 2>&1 && fail "good build: log left behind"

out=$(BUILD_STATUS=3 "$work/tree/scripts/run" 2>"$work/err")
code=$?
[ $code -eq 3 ] || fail "failed build: exit $code, wanted 3"
[ -z "$out" ] || fail "failed build: the game started: '$out'"
grep -q "the build failed" "$work/err" || fail "failed build: no message"
grep -q "build line 100" "$work/err" || fail "failed build: tail missing"
grep -q "build error on stderr" "$work/err" || fail "failed build: build's stderr missing"
grep -q "build line 1$" "$work/err" && fail "failed build: whole output shown, not its tail"
log=$(ls "$work"/skylatch-build.*.log 2>/dev/null)
[ -n "$log" ] && grep -q "build line 1$" "$log" || fail "failed build: whole log not kept"

[ $status -eq 0 ] && echo ok
exit $status
