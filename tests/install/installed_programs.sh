#!/usr/bin/env bash
# `cmake --install` into a scratch prefix, then the installed programs run
# from an unrelated folder with the installed data: quarvel-batch on an
# installed sample, a whole quarvel run (a test and its reference run on the
# installed des.dat) and korvane's conversion; quarvel finds its message files
# in the prefix alone, not in the build, and every file is in its place.
#   installed_programs.sh BUILD_FOLDER
set -uo pipefail
build=$(realpath "$1")
failed=0
fail() {
  echo "$*"
  failed=1
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
mkdir "$scratch/work"
cd "$scratch/work"
unset QUARVEL_VIDEO QUARVEL_KEYS QUARVEL_SNAPSHOTS

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log"; exit 1; }

for file in bin/quarvel bin/quarvel-batch bin/korvane \
  share/man/man1/quarvel.1.gz share/man/man1/quarvel-batch.1.gz share/man/man1/korvane.1.gz \
  share/applications/quarvel.desktop share/applications/korvane.desktop \
  share/icons/hicolor/scalable/apps/quarvel.svg share/icons/hicolor/scalable/apps/korvane.svg \
  share/bash-completion/completions/quarvel-batch share/bash-completion/completions/korvane \
  share/doc/quarvel/README.md; do
  [[ -f $prefix/$file ]] || fail "$file is not installed"
done
# The icons are PNG files of their size (width and height in the header).
for size in 48 128; do
  for icon in quarvel korvane; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png
    header=$(od -An -tu1 -j12 -N12 "$png" 2>/dev/null | tr -s ' ')
    [[ $header == " 73 72 68 82 0 0 0 $size 0 0 0 $size" ]] ||
      fail "$png is not a ${size}x${size} PNG (header:$header)"
  done
done
# The data files are those the build reads, byte for byte, and all of them.
(cd "$build/data" && find . -maxdepth 2 -type f \( -name '*.msg' -o -name '*.hlp' -o -name '*.rst' \
  -o -name des.dat -o -path './samples/*.bin' \) | sort) >"$scratch/built"
(cd "$prefix/share/quarvel" && find . -type f | sort) >"$scratch/installed"
[[ $(wc -l <"$scratch/built") -gt 50 ]] || fail "the build's data folder holds too few files"
diff "$scratch/built" "$scratch/installed" >/dev/null ||
  fail "share/quarvel differs from the build's data: $(diff "$scratch/built" "$scratch/installed" | tr '\n' ' ')"
while read -r file; do
  cmp -s "$build/data/$file" "$prefix/share/quarvel/$file" || fail "share/quarvel/$file differs"
done <"$scratch/built"

for program in quarvel quarvel-batch; do
  version=$("$prefix/bin/$program" --version)
  [[ $version =~ ^$program\ [0-9]+\.[0-9]+\.[0-9]+( \(commit [0-9a-f]{12}(, modified)?\))?$ ]] ||
    fail "$program --version: '$version'"
done

# quarvel-batch on an installed sample, its report appended in the current folder.
"$prefix/bin/quarvel-batch" "$prefix/share/quarvel/samples/keystream.bin" >batch.txt 2>&1 ||
  fail "quarvel-batch on the installed sample: $(cat batch.txt)"
grep -q "FREQUENCY TEST" RESULT.DAT 2>/dev/null || fail "quarvel-batch wrote no report"
rm -f RESULT.DAT

# quarvel: the Frequency test on 8000 bits, then its reference run.
cp "$prefix/share/quarvel/samples/keystream.bin" .
printf '%s' '<SPACE><SPACE><SPACE><BKSP><BKSP><BKSP>KEYSTREAM.BIN<ENTER><ENTER><SPACE>' \
  '<ENTER><SPACE>8000<ENTER><DOWN><DOWN><DOWN><ENTER><ESC><ESC>' >run.keys
"$prefix/bin/quarvel" --headless --keys run.keys >out.txt 2>err.txt ||
  fail "quarvel: status $?: $(cat err.txt)"
[[ -s err.txt ]] && fail "quarvel said: $(cat err.txt)"
grep -q "Number of bits tested:       8000" RESULT.DAT 2>/dev/null || fail "quarvel wrote no report"
# Without the installed message file, the build's copy is not taken instead.
mv "$prefix/share/quarvel/mess0000.msg" "$scratch/"
"$prefix/bin/quarvel" --headless --keys run.keys >out.txt 2>err.txt
grep -q "fopen  mess0000.msg  failed." err.txt ||
  fail "quarvel found a message file outside its prefix: $(cat err.txt)"
mv "$scratch/mess0000.msg" "$prefix/share/quarvel/"

# korvane converts without a display.
env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/korvane" --to-text \
  "$prefix/share/quarvel/samples/keystream.bin" bits.txt || fail "korvane --to-text failed"
[[ $(stat -c %s bits.txt 2>/dev/null) == $((8 * $(stat -c %s keystream.bin))) ]] ||
  fail "korvane --to-text wrote $(stat -c %s bits.txt 2>/dev/null) characters"
exit $failed
