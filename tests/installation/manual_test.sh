#!/usr/bin/env bash
# The built manual holds its chapters, its contents with page numbers and
# its pictures. Usage: manual_test.sh MANUAL.pdf
set -euo pipefail
pdf="$1"
text=$(pdftotext -layout "$pdf" - | tr -d '\f')
fel=0
for kapitel in "Kom igång" "Det första nätet" "Fönstret och dess sidor" "Läsa utskrifterna" "Meddelanden och vad du gör" \
    "Hur beräkningen går till" "Kommandoradsverktyget duktron-cli" "Filerna"; do
  # Once in the contents with its page number, once as the chapter's heading.
  if ! grep -Eq "^ *$kapitel +[0-9]+$" <<<"$text"; then
    echo "saknas i innehållet: $kapitel"; fel=1
  fi
  if [ "$(grep -Ec "^ *$kapitel *$" <<<"$text")" -lt 1 ]; then
    echo "saknas som kapitel: $kapitel"; fel=1
  fi
done
for ord in "Colebrook" "täthetsklass" "Hittar ej manual" \
    "Dubbel numrering startnr" "StartNr" "Custom.kui" ".kd2"; do
  grep -qi -- "$ord" <<<"$text" || { echo "saknas: $ord"; fel=1; }
done
# The screenshots of the pages and dialogs are in it.
bilder=$(pdfimages -list "$pdf" | tail -n +3 | wc -l)
if [ "$bilder" -lt 10 ]; then echo "bara $bilder bilder"; fel=1; fi
exit $fel
