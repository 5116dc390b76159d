#!/usr/bin/env bash
# ashfallow --autoplay on a fresh save folder goes from the logo through a
# new game into the lobby and exits 0; a second run on the same folder logs
# in without the first-run menu and reaches the lobby again.
set -u
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # label
    local out rc
    out=$(timeout 120 "$game" --headless --autoplay --seed 1 --lang en --save-dir "$work/save" 2>"$work/$1.err")
    rc=$?
    if [ $rc -ne 0 ]; then
        echo "FAIL: $1: exit status $rc"; echo "$out"; tail -20 "$work/$1.err"; exit 1
    fi
    echo "$out"
}

first=$(run first) || { echo "$first"; exit 1; }
for line in "autoplay: first-run menu: new game" "autoplay: lobby entered" "scene LobbyScene"; do
    grep -q -- "$line" <<<"$first" || { echo "FAIL: first run: no '$line'"; echo "$first"; exit 1; }
done
[ -f "$work/save/save_info.dat" ] || { echo "FAIL: no login file"; exit 1; }
[ -f "$work/save/save_v1.dat" ] || { echo "FAIL: no profile"; exit 1; }

second=$(run second) || { echo "$second"; exit 1; }
grep -q "autoplay: lobby entered" <<<"$second" || { echo "FAIL: second run: no lobby"; echo "$second"; exit 1; }
if grep -q "first-run menu" <<<"$second"; then
    echo "FAIL: second run showed the first-run menu"; echo "$second"; exit 1
fi
# The account's login id is never written to the log.
line=$(head -n1 "$work/save/save_info.dat")
b64=${line#AF1:}
b64=${b64%:*}
uid=$(base64 -d <<<"$b64" | grep -o 'uid="[^"]*"' | cut -d'"' -f2)
[ ${#uid} -ge 16 ] || { echo "FAIL: no login id in the login file"; exit 1; }
if grep -q -- "$uid" "$work/first.err" "$work/second.err"; then
    echo "FAIL: the login id was logged"; exit 1
fi
if grep -q "start-up: session upload" "$work/second.err"; then :; else
    echo "FAIL: the second run did not upload its session"; tail -30 "$work/second.err"; exit 1
fi
echo "autoplay start-up: 2 runs passed"
