#!/usr/bin/env bash
# The layer check against small trees: a clean tree passes, each wrong-way include fails
# naming its file, line and include, and an exception line lets exactly that include pass.
set -uo pipefail
check=${1:?usage: check_layers_test.sh path/to/check-layers}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

put() {  # put TREE FILE [INCLUDE...]
  local tree=$1 file=$2
  shift 2
  mkdir -p "$work/$tree/$(dirname "$file")"
  : >"$work/$tree/$file"
  for inc in "$@"; do echo "#include \"$inc\"" >>"$work/$tree/$file"; done
}

clean_tree() {  # every allowed direction once, and a vendor header outside the tree
  local t=$1
  put "$t" platform/log/log.h
  put "$t" platform/engine/engine.h platform/log/log.h sqlite3.h
  put "$t" services/relay/room.h platform/log/log.h
  put "$t" client/data/records.h platform/log/log.h
  put "$t" client/rules/model.h client/data/records.h
  put "$t" client/framework/UI/popup.h client/rules/model.h
  put "$t" client/net/relay/manager.h client/framework/UI/popup.h
  put "$t" client/match/presenter.cpp client/net/relay/manager.h client/rules/model.h
  put "$t" apps/game/main.cpp client/match/presenter.cpp services/relay/room.h
  put "$t" tests/rules/model_test.cpp apps/game/main.cpp
}

expect() {  # expect NAME pass|fail TREE [TEXT...]: the outcome, and each TEXT in the output
  local name=$1 want=$2 tree=$3
  shift 3
  local out rc
  out=$("$check" "$work/$tree" 2>&1)
  rc=$?
  if { [ "$want" = pass ] && [ $rc -ne 0 ]; } || { [ "$want" = fail ] && [ $rc -eq 0 ]; }; then
    echo "FAIL $name: wanted $want, got rc=$rc"; echo "$out"; status=1; return
  fi
  for text in "$@"; do
    if ! grep -qF -- "$text" <<<"$out"; then
      echo "FAIL $name: output lacks: $text"; echo "$out"; status=1
    fi
  done
  echo "ok   $name"
}

clean_tree clean
expect "allowed directions pass" pass clean "check-layers: ok"

# One wrong-way include per tree, in the order of the layers.
bad() {  # bad NAME FILE INCLUDE MESSAGE
  local t=bad$((++n))
  clean_tree "$t"
  echo "#include \"$3\"" >>"$work/$t/$2"
  expect "$1" fail "$t" "$2:" "#include \"$3\"" "$4"
}
n=0
bad "platform -> services" platform/engine/engine.h services/relay/room.h "platform may not include services"
bad "platform -> client" platform/log/log.h client/data/records.h "platform may not include client/data"
bad "services -> client" services/relay/room.h client/rules/model.h "services may not include client/rules"
bad "data -> rules" client/data/records.h client/rules/model.h "client/data may not include client/rules"
bad "rules -> framework" client/rules/model.h client/framework/UI/popup.h "client/rules may not include client/framework"
bad "framework -> subsystem" client/framework/UI/popup.h client/net/relay/manager.h "client/framework may not include client/net"
bad "subsystem -> a later one" client/net/relay/manager.h client/match/presenter.cpp "client/net may not include client/match"
bad "code -> tests" client/rules/model.h tests/rules/model_test.cpp "client/rules may not include tests"

# An exception lets exactly its line pass; one whose include is gone is reported, not fatal.
clean_tree excepted
echo '#include "services/relay/room.h"' >>"$work/excepted/platform/engine/engine.h"
echo '#include "services/relay/room.h"' >>"$work/excepted/platform/log/log.h"
mkdir -p "$work/excepted/scripts"
printf '%s\n' '# comment' 'platform/engine/engine.h: #include "services/relay/room.h"' \
  'platform/gone.h: #include "services/relay/room.h"' >"$work/excepted/scripts/check-layers.exceptions"
expect "exception covers only its own line" fail excepted "platform/log/log.h:" "no longer needed, delete it: platform/gone.h"
rm "$work/excepted/platform/log/log.h"
put excepted platform/log/log.h
expect "excepted include passes" pass excepted "check-layers: ok"

exit $status
