#!/usr/bin/env bash
# ashfallow --autoplay on a fresh save folder goes from the logo through a
# new game, the lobby and a time-limit match to the result screen, back to
# the lobby and out, exits 0 and prints its summary; a second run on the
# same folder logs in without the first-run menu and continues the profile.
#
#   autoplay_test.sh GAME [DATA_DIR SECONDS]
# With a data folder and seconds, the runs play a copy of that data whose
# time limit is that short (the sanitizer build is too slow for the shipped
# ten minutes).
set -u
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data_args=()
if [ $# -ge 3 ]; then
    cp -r "$2" "$work/data"
    sed -i -E "s/(<etc name=\"timelimit_time\" val_1=\")[^\"]*/\1$3/" "$work/data/Data/etc.xml"
    data_args=(--data-dir "$work/data")
fi

run() {  # label
    local out rc
    out=$(timeout 140 "$game" --headless --autoplay --seed 1 --lang en "${data_args[@]}" \
        --save-dir "$work/save" 2>"$work/$1.err")
    rc=$?
    if [ $rc -ne 0 ]; then
        echo "FAIL: $1: exit status $rc"; echo "$out"; tail -20 "$work/$1.err"; exit 1
    fi
    echo "$out"
}

first=$(run first) || { echo "$first"; exit 1; }
stages=("autoplay: lobby entered" "autoplay: mode choice: TIMELIMIT" "autoplay: match: room"
        "autoplay: result screen" "autoplay: back in the lobby" "autoplay: quit"
        "autoplay: summary: mode TIMELIMIT" "scene LobbyScene")
for line in "autoplay: first-run menu: new game" "${stages[@]}"; do
    grep -q -- "$line" <<<"$first" || { echo "FAIL: first run: no '$line'"; echo "$first"; exit 1; }
done
grep -q "play count 1," <<<"$first" || { echo "FAIL: first run: play count not 1"; echo "$first"; exit 1; }
[ -f "$work/save/save_info.dat" ] || { echo "FAIL: no login file"; exit 1; }
[ -f "$work/save/save_v1.dat" ] || { echo "FAIL: no profile"; exit 1; }

second=$(run second) || { echo "$second"; exit 1; }
for line in "${stages[@]}"; do
    grep -q -- "$line" <<<"$second" || { echo "FAIL: second run: no '$line'"; echo "$second"; exit 1; }
done
grep -q "play count 2," <<<"$second" || { echo "FAIL: second run: play count not 2"; echo "$second"; exit 1; }
# The second run starts from the league points the first one ended with.
after=$(grep -o 'league points [0-9]* -> [0-9]*' <<<"$first" | awk '{print $5}')
before=$(grep -o 'league points [0-9]* -> [0-9]*' <<<"$second" | awk '{print $3}')
[ -n "$after" ] && [ "$after" = "$before" ] || { echo "FAIL: league points $after then $before"; exit 1; }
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
echo "autoplay: 2 runs passed"
