#!/usr/bin/env bash
# ashfallow at start removes the temporary files that interrupted writes left
# in its save folder, and nothing else.
set -u
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
save="$work/save"
mkdir -p "$save"
leftovers=(".save_v1.dat.tmp-Ab12cD" ".opt.dat.tmp-000000" "save_v1.dat.bak.link-tmp")
kept=("save_v1.dat" "save_v1.dat.bak" "save_v1.dat.corrupt" "notes.tmp-abcdef")
for f in "${leftovers[@]}" "${kept[@]}"; do echo x > "$save/$f"; done

out=$("$game" --headless --frames 1 --seed 1 --lang en --save-dir "$save" 2>&1)
rc=$?
if [ $rc -ne 0 ]; then echo "FAIL: exit status $rc"; echo "$out"; exit 1; fi
for f in "${leftovers[@]}"; do
    if [ -e "$save/$f" ]; then echo "FAIL: $f was not removed"; exit 1; fi
done
for f in "${kept[@]}"; do
    if [ ! -e "$save/$f" ]; then echo "FAIL: $f was removed"; exit 1; fi
done
echo "leftover temporaries: removed ${#leftovers[@]}, kept ${#kept[@]}"
