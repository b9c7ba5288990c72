#!/bin/sh
# Round trip through archive-tool, checked by Info-ZIP unzip: create (deflated, stored, with a
# password), list, test and extract; a wrong password and a damaged archive must fail with the
# library's message and a non-zero exit status.
set -u
TOOL="$1"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$WORK" || exit 1
mkdir -p src/sub
i=0; while [ $i -lt 2000 ]; do echo "STUDENT$i=Smith $i, Quiz $((i % 17)), Present"; i=$((i + 1)); done > src/class.gbk
head -c 70000 /dev/urandom > src/sub/photo.gif
: > src/empty.txt
(cd src && "$TOOL" create ../d.zip class.gbk sub/photo.gif empty.txt) || fail "create"
(cd src && "$TOOL" create ../s.zip --store class.gbk) || fail "create --store"
(cd src && "$TOOL" create ../p.zip --level 9 --password "pa ss" class.gbk sub/photo.gif) || fail "create --password"
"$TOOL" list d.zip > list.txt || fail "list"
grep -q "^class.gbk	.*	deflated	" list.txt || fail "class.gbk not deflated: $(cat list.txt)"
grep -q "^sub/photo.gif	70000	70000	stored	" list.txt || fail "photo.gif not stored: $(cat list.txt)"
grep -q "	stored	" list.txt || fail "no stored member"
"$TOOL" list s.zip | grep -q "	stored	" || fail "--store did not store"
if command -v unzip >/dev/null; then
  unzip -tq d.zip >/dev/null || fail "unzip -t d.zip"
  unzip -tq s.zip >/dev/null || fail "unzip -t s.zip"
  unzip -tq -P "pa ss" p.zip >/dev/null || fail "unzip -t p.zip"
fi
"$TOOL" test d.zip || fail "test"
"$TOOL" test p.zip --password "pa ss" || fail "test with password"
"$TOOL" extract p.zip out --password "pa ss" || fail "extract"
cmp src/class.gbk out/class.gbk || fail "class.gbk differs"
cmp src/sub/photo.gif out/sub/photo.gif || fail "photo.gif differs"
if "$TOOL" test p.zip --password wrong > msg.txt 2>&1; then fail "wrong password accepted"; fi
grep -q "Cannot extract file - invalid password" msg.txt || fail "message: $(cat msg.txt)"
head -c 100 d.zip > cut.zip
if "$TOOL" list cut.zip > msg.txt 2>&1; then fail "damaged archive listed"; fi
grep -q "Invalid file - not a PKZip file" msg.txt || fail "message: $(cat msg.txt)"
echo "archive-tool round trip passed"
