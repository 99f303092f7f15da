#!/usr/bin/env bash
# The window program's catalogs against its code.
#
#   bash po/catalogs.sh check    fails when a text the window shows is missing
#                                from cs.po or pl.po (or only fuzzy there), or
#                                a catalog holds a text the code no longer has
#   bash po/catalogs.sh update   brings subtrak.pot and every catalog up to
#                                date with the code (msgmerge), for translating
#
# The texts are those of src/gui marked with _() (translated where shown) or
# wxTRANSLATE() (marked where written, translated later). en.po is partial
# on purpose: it holds only the texts plain English words differently.
set -euo pipefail
po=$(cd "$(dirname "$0")" && pwd)
source=$(dirname "$po")
mode=${1:-check}
full_languages=(cs pl)
languages=(cs pl en)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$source" && xgettext --language=C++ --from-code=UTF-8 -k -k_ -kwxTRANSLATE --sort-output \
   --package-name=subtrak --msgid-bugs-address=subtrak@example.org \
   -o "$work/subtrak.pot" src/gui/*.cpp src/gui/*.h)

case "$mode" in
update)
  cp "$work/subtrak.pot" "$po/subtrak.pot"
  for lang in "${languages[@]}"; do
    msgmerge --quiet --update --backup=none --no-fuzzy-matching "$po/$lang.po" "$po/subtrak.pot"
  done
  ;;
check)
  status=0
  for lang in "${languages[@]}"; do
    msgfmt --check -o /dev/null "$po/$lang.po" || status=1
    # A text of the catalog that the code no longer shows.
    if ! msgcmp --use-untranslated --use-fuzzy "$work/subtrak.pot" "$po/$lang.po" 2>"$work/stale"; then
      sed "s/^/$lang.po: not in the code: /" "$work/stale" >&2
      status=1
    fi
  done
  for lang in "${full_languages[@]}"; do
    # A text of the code that the catalog does not translate.
    if ! msgcmp "$po/$lang.po" "$work/subtrak.pot" 2>"$work/missing"; then
      sed "s/^/$lang.po: /" "$work/missing" >&2
      status=1
    fi
  done
  ((status == 0)) && echo "catalogs: every text of the window in cs and pl, none left over"
  exit "$status"
  ;;
*)
  echo "usage: po/catalogs.sh check|update" >&2
  exit 2
  ;;
esac
