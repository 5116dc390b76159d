#!/usr/bin/env bash
# ashfallow given a data folder with one broken table must stop with an error
# that names the file, and never crash.
set -u
game=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check() {  # description, expected fragment
    local out rc
    out=$("$game" --headless --frames 5 --seed 1 --data-dir "$work/data" --save-dir "$work/save" 2>&1)
    rc=$?
    if [ $rc -eq 0 ] || [ $rc -ge 128 ]; then
        echo "FAIL: $1: exit status $rc"; echo "$out"; exit 1
    fi
    if ! grep -q -- "$2" <<<"$out"; then
        echo "FAIL: $1: no mention of $2"; echo "$out"; exit 1
    fi
}

fresh() { rm -rf "$work/data"; cp -r "$data" "$work/data"; }

fresh; printf '<root><weapon id="1"' > "$work/data/Data/weapon.xml"
check "broken XML" "Data/weapon.xml"
fresh; sed -i '0,/id="/s/id="/id="x/' "$work/data/Data/weapon.xml"
check "non-integer id" "not a whole number"
fresh; rm "$work/data/Data/etc.xml"
check "missing table" "Data/etc"
echo "malformed data: 3 passed, 0 failed"
