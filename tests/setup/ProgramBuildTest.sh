#!/usr/bin/env bash
# The program's build, as scripts/run does it, in a new folder: building the
# program makes the default tool bar folder too, and a second start does not
# configure again. The builds are dry runs and the plan is read from the
# build graph, so the test stays quick; the generator is then run as that
# build would run it, and the folder it makes must hold the default tool
# bar's shelves.
set -euo pipefail
source_dir="$1"
toolbargen="$2"
ninja="$3"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
build="$scratch/release"

first="$("$source_dir/scripts/build-program" "$build" -n 2>&1)"
grep -q "^-- Configuring done" <<<"$first" || { echo "the new folder was not configured"; echo "$first"; exit 1; }
plan="$("$ninja" -C "$build" -t commands Vorn)"
grep -q "vorn_toolbargen .*generated/Toolbar.vorn" <<<"$plan" ||
  { echo "building the program does not make the default tool bar"; echo "$plan" | tail -5; exit 1; }

second="$("$source_dir/scripts/build-program" "$build" -n 2>&1)"
if grep -q "^-- Configuring" <<<"$second"; then
  echo "a folder already configured was configured again"; echo "$second" | head; exit 1
fi

# The folder the program reads is the one its build makes.
folder="$(sed -n 's/.*VORN_DEFAULT_TOOLBAR_DIR=\\"\([^\\]*\)\\".*/\1/p' "$build/build.ninja" | head -1)"
[ "$folder" = "$build/generated/Toolbar.vorn" ] || { echo "the program reads the tool bar from '$folder'"; exit 1; }
ASAN_OPTIONS=detect_leaks=0 "$toolbargen" "$folder"
shelves=0
for set in "$folder"/*; do
  [ "$(basename "$set")" = index ] || shelves=$((shelves + 1))
done
[ -s "$folder/index" ] && [ "$shelves" -ge 2 ] || { echo "the default tool bar has $shelves shelves"; ls -l "$folder"; exit 1; }
