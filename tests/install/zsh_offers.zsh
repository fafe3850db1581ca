#!/usr/bin/env zsh -f
# zsh_offers.zsh COMPLETIONS_DIR RECORD_FILE LINE...: for each LINE, one output line of the words
# the zsh completion offers at its end, separated by tabs. An interactive zsh in a pseudo-terminal completes each
# line with Tab; a compadd wrapper records the offers; each read waits for the shell's answer.
emulate -L zsh
zmodload zsh/zpty
completions=$1 record=$2
shift 2

zpty -b shell zsh -f -i
zpty -w shell "fpath=($completions \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w shell "compadd() { local -a got; builtin compadd -O got \"\$@\"; print -rl -- \$got >> $record; builtin compadd \"\$@\" }"
# Arithmetic in the marker, so only its output matches, not the echo of the typed line.
zpty -w shell 'print ready-$((40+2))'
zpty -r shell out '*ready-42*'
for line in "$@"; do
  : > $record
  zpty -w -n shell "$line"$'\t'$'\C-u'
  zpty -w shell 'print done-$((40+2))'
  zpty -r shell out '*done-42*'
  print -r -- ${(pj:\t:)${(fu)"$(<$record)"}}
done
zpty -d shell
