#!/usr/bin/env bash
# tools/new_case.py on a copy of the cases and the manifest: case 13 copied
# as the next case has its class, its source, its card and its section, its
# own pictures renamed and the shared ones kept; a case with code of its own
# and a number out of order are refused, and change nothing.
set -euo pipefail
root=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/assets"
cp -r "$root/cases" "$tree/"
cp "$root/assets/manifest.txt" "$tree/assets/"
fail() { echo "new_case_test: $*" >&2; exit 1; }

count=$(grep -o '{&level_\?[0-9]*::scene,' "$tree/cases/catalogue.cpp" | wc -l)
next=$((count + 1))
python3 "$root/tools/new_case.py" 13 --tree "$tree" > /dev/null

cpp="$tree/cases/series_two/level_$next.cpp"
[ -f "$cpp" ] && [ -f "$tree/cases/series_two/level_$next.h" ] || fail "no class level_$next"
grep -q "^level_$next::level_$next() : case_level(case$next) {}" "$cpp" || fail "the class is not renamed"
grep -q "\.case_number = $next," "$cpp" || fail "the case's number is not $next"
grep -q "\.picture_number = $next," "$cpp" || fail "its pictures' number is not $next"
grep -q "\"Level_${next}_BG.png\"" "$cpp" || fail "its own background is not renamed"
grep -q '"Megni.png"' "$cpp" || fail "the shared scan tool lost its name"
grep -q "^  level_$next.cpp$" "$tree/cases/series_two/CMakeLists.txt" || fail "its source is not in CMakeLists.txt"
grep -q "{&level_$next::scene, \"level_$next.png\"}," "$tree/cases/catalogue.cpp" || fail "no row in the card table"
grep -q "#include \"cases/series_two/level_$next.h\"" "$tree/cases/catalogue.cpp" || fail "the card table includes no header"
section=$(sed -n "/^case $next\$/,\$p" "$tree/assets/manifest.txt")
[ -n "$section" ] || fail "no section of case $next in the manifest"
for line in "picture \"level_$next.png\"" "group levelselection-card$next" "picture \"BG_${next}_Objects_01.png\"" \
            "group case$next-search" "place \"level${next}Suspects_02.png\""; do
  grep -qF "$line" <<< "$section" || fail "the section has no line $line"
done
[ "$(grep -c "^case 13$" "$tree/assets/manifest.txt")" = 1 ] || fail "case 13's section is not there once"

before=$(cd "$tree" && find . -type f -exec md5sum {} + | sort)
python3 "$root/tools/new_case.py" 6 --tree "$tree" 2> /dev/null && fail "case 6, with code of its own, was copied"
python3 "$root/tools/new_case.py" 13 --as 40 --tree "$tree" 2> /dev/null && fail "a case out of order was made"
[ "$(cd "$tree" && find . -type f -exec md5sum {} + | sort)" = "$before" ] || fail "a refused copy changed the tree"
echo "new_case_test: case 13 copied as case $next, and the refusals changed nothing"
