#!/usr/bin/env bash
# Drives the completion scripts in completions/ through each installed shell's own completion
# machinery, found the way an installed copy is found: bash through bash-completion's loader,
# zsh through compinit on a real line editor (zpty), fish through `complete -C`. Checks the
# schedule words offered first, and that the words after the schedule are completed as the
# command's own. Then types lines and a tab into each shell run interactively on a
# pseudo-terminal (zsh's zpty), and reads back the line its editor holds after the tab.
#
#   tests/completion_check.sh
#
# Prints PASS, FAIL or SKIP lines (a SKIP names the Debian packages it needs) and exits
# non-zero when any check fails.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# shellcheck source=tests/check_report.sh
source "$(dirname "$0")/check_report.sh"

# The scripts in the places where each shell looks for the completion of an installed program.
share=$scratch/share
mkdir -p "$share/bash-completion/completions" "$share/zsh/vendor-completions" \
  "$share/fish/vendor_completions.d" "$scratch/bin" "$scratch/home"
ln -s "$root/completions/quelb.bash" "$share/bash-completion/completions/quelb"
ln -s "$root/completions/_quelb" "$share/zsh/vendor-completions/_quelb"
ln -s "$root/completions/quelb.fish" "$share/fish/vendor_completions.d/quelb.fish"
# fish loads a command's completion only for a command it can find; nothing runs it.
printf '#!/bin/sh\nexit 0\n' >"$scratch/bin/quelb"
chmod +x "$scratch/bin/quelb"
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config \
  XDG_DATA_HOME=$scratch/home/.local/share XDG_DATA_DIRS=$share:/usr/share \
  PATH=$scratch/bin:/usr/local/bin:/usr/bin:/bin
unset BASH_COMPLETION_USER_DIR ZDOTDIR

# The cases: a line, with the cursor at its end, and what its completion must offer.
#   exactly W...    the candidate words are these, in any order
#   offers W[=D]... each W is a candidate (with a description that holds D, where the
#                   shell shows descriptions), and every candidate begins with the word
#                   being completed
#   nothing         no candidate at all
# zsh reads an unquoted =15 as the path of a command named 15, so its lines quote the `=`.
schedules='MON TUE WED THU FRI SAT SUN 1 2 3 4 5 6 7 ='
cases=(
  'quelb |exactly '"$schedules"
  'quelb |offers MON=Monday SUN=Sunday 1=Sunday 2=Monday 7=Saturday'
  'quelb fr|exactly FRI'
  'quelb -|exactly -h --help --version --next --quiet -q'
  'quelb --quiet |exactly '"$schedules"
  'quelb -q fr|exactly FRI'
  'quelb -q MON ech|offers echo'
  'quelb --quiet =15 ls --al|offers --all'
  'quelb --next --fr|exactly --from='
  'quelb --next=3 --from=2027-03-01 |exactly '"$schedules"
  'quelb --next --from=2027-03-01 fr|exactly FRI'
  'quelb --next --from=2027-03-01 MON ech|offers echo'
  'quelb --next |exactly '"$schedules"
  'quelb --next fr|exactly FRI'
  'quelb --next=3 |exactly '"$schedules"
  'quelb --next MON ech|offers echo'
  'quelb --next=3 =15 ech|offers echo'
  'quelb --next=3 MON ls --al|offers --all'
  'quelb MON ech|offers echo'
  'quelb =15 ech|offers echo'
  'quelb =15 ls --al|offers --all'
  'quelb MON ls --al|offers --all'
  'quelb MON nice ls --al|offers --all'
  'quelb --help |nothing'
  'quelb -h |nothing'
)

# Writes the candidates for line N of the arguments to $out.N, one per line as
# WORD<TAB>DESCRIPTION.
complete_bash() {
  local out=$1
  shift
  cat >"$scratch/drive.bash" <<'EOF'
out=$1
shift
source /usr/share/bash-completion/bash_completion
# Splits the line into COMP_WORDS as readline does for these lines: blanks end a word, and `=`
# (one of COMP_WORDBREAKS) is a word of its own.
split_line() {
  local line=$1 word= i c
  COMP_LINE=$line COMP_POINT=${#line} COMP_WORDS=()
  for ((i = 0; i < ${#line}; i++)); do
    c=${line:i:1}
    case $c in
      ' ') [[ -n $word ]] && COMP_WORDS+=("$word"); word= ;;
      '=') [[ -n $word ]] && COMP_WORDS+=("$word"); word= COMP_WORDS+=('=') ;;
      *) word+=$c ;;
    esac
  done
  [[ -n $word || $line == *' ' ]] && COMP_WORDS+=("$word")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
}
n=0
for line in "$@"; do
  n=$((n + 1))
  split_line "$line"
  _completion_loader quelb
  definition=$(complete -p quelb)
  function=${definition#*-F }
  function=${function%% *}
  COMPREPLY=()
  "$function" quelb "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
  if ((${#COMPREPLY[@]} > 0)); then printf '%s\t\n' "${COMPREPLY[@]}"; fi >"$out.$n"
done
EOF
  bash --norc --noprofile "$scratch/drive.bash" "$out" "$@" </dev/null
}

complete_zsh() {
  local out=$1
  shift
  local dotdir=$scratch/zdotdir
  mkdir -p "$dotdir"
  cat >"$dotdir/.zshrc" <<'EOF'
fpath=("$QUELB_SHARE/zsh/vendor-completions" $fpath)
autoload -Uz compinit && compinit -u -d "$ZDOTDIR/.zcompdump"
integer quelb_case=1
# Records every match that the completion system adds, with the text it shows for it.
compadd() {
  if (( ${argv[(I)-[OAD]]} )); then
    builtin compadd "$@"
    return
  fi
  local -a quelb_hits quelb_shown
  local at=${argv[(I)-d]}
  if (( at )); then
    local shown=${argv[at + 1]}
    if [[ $shown == \(* ]]; then eval "quelb_shown=$shown"; else quelb_shown=("${(@P)shown}"); fi
  fi
  builtin compadd -A quelb_hits -D quelb_shown "$@"
  local i
  for (( i = 1; i <= $#quelb_hits; i++ )); do
    print -r -- "${(Q)quelb_hits[i]}	${quelb_shown[i]#* -- }" >>"$QUELB_OUT.$quelb_case"
  done
  builtin compadd "$@"
}
# TAB completes as usual and then marks the end of the case.
quelb-complete() {
  _main_complete
  local ret=$?
  : >>"$QUELB_OUT.$quelb_case"
  print -r -- "$quelb_case" >>"$QUELB_OUT.done"
  (( quelb_case++ ))
  return ret
}
zle -C quelb-complete complete-word quelb-complete
bindkey -e
bindkey '^I' quelb-complete
unsetopt auto_list list_beep beep
PS1='> '
EOF
  cat >"$scratch/drive.zsh" <<'EOF'
zmodload zsh/zpty || exit 3
zpty quelb_shell "TERM=xterm zsh -i"
integer n=0 waited
for line in "$@"; do
  (( n++ ))
  zpty -w -n quelb_shell "$line"$'\t'
  waited=0
  until [[ -e $QUELB_OUT.done ]] && grep -qx $n $QUELB_OUT.done; do
    (( waited++ < 500 )) || { print -u2 "zsh gave no completion for: $line"; exit 1 }
    zpty -rt quelb_shell _ || sleep 0.01
  done
  zpty -w -n quelb_shell $'\C-u'
done
zpty -d quelb_shell
EOF
  QUELB_SHARE=$share QUELB_OUT=$out ZDOTDIR=$dotdir zsh -f "$scratch/drive.zsh" "$@" </dev/null
}

complete_fish() {
  local out=$1
  shift
  # shellcheck disable=SC2016  # fish expands these
  fish -c 'set -l n 0
    for line in $argv[2..-1]
      set n (math $n + 1)
      complete -C "$line" >$argv[1].$n
    end' "$out" "$@"
}

# What typing a line and a tab leaves on the shell's command line: the line typed, and the line
# the editor holds after the tab.
typed_cases=(
  'quelb =|quelb ='
  'quelb fr|quelb FRI '
  'quelb NYN|quelb NYN'
  'quelb MON whoam|quelb MON whoami '
  'quelb =15 whoam|quelb =15 whoami '
  'quelb --he|quelb --help '
  'quelb --nex|quelb --next '
  'quelb --next=3 fr|quelb --next=3 FRI '
  'quelb --qui|quelb --quiet '
  'quelb -q fr|quelb -q FRI '
  'quelb --next --from=2027-03-01 fr|quelb --next --from=2027-03-01 FRI '
)

# Each shell started interactively, its completion found as an installed one's, with a key,
# Ctrl-X Ctrl-P, that prints the line being edited between markers.
typing=$scratch/typing
mkdir -p "$typing/zdotdir" "$typing/config/fish"
cat >"$typing/bashrc" <<'EOF'
source /usr/share/bash-completion/bash_completion
bind 'set bell-style none'
bind -x '"\C-x\C-p": printf "\n[[LINE:%s:END]]\n" "$READLINE_LINE"'
PS1='> '
EOF
cat >"$typing/zdotdir/.zshrc" <<EOF
fpath=("$share/zsh/vendor-completions" \$fpath)
autoload -Uz compinit && compinit -u -d "$typing/zdotdir/.zcompdump"
EOF
cat >>"$typing/zdotdir/.zshrc" <<'EOF'
quelb-print-line() { print -r -- $'\n'"[[LINE:$BUFFER:END]]"; }
zle -N quelb-print-line
bindkey -e
bindkey '^X^P' quelb-print-line
unsetopt beep
PS1='> '
EOF
cat >"$typing/config/fish/config.fish" <<'EOF'
set -g fish_greeting ''
function fish_prompt
    printf '> '
end
bind \cx\cp 'printf "\n[[LINE:%s:END]]\n" (commandline)'
EOF
cat >"$typing/drive.zsh" <<'EOF'
# drive.zsh OUT COMMAND LINE...: starts COMMAND on a pseudo-terminal, and for each LINE types
# it, a tab and Ctrl-X Ctrl-P, and writes the line read back between the markers to OUT.N.
zmodload zsh/zpty || exit 3
out=$1 command=$2
shift 2
zpty quelb_shell "$command"
integer n=0 waited
local got chunk
for line in "$@"; do
  (( n++ ))
  zpty -w -n quelb_shell "$line"$'\t\C-x\C-p'
  got= waited=0
  until [[ $got == *'[[LINE:'*':END]]'* ]]; do
    (( waited++ < 1000 )) || { print -u2 "no line read back for: $line"; exit 1 }
    if zpty -rt quelb_shell chunk; then got+=$chunk; else sleep 0.01; fi
  done
  got=${got#*'[[LINE:'}
  print -rn -- "${got%%':END]]'*}" >"$out.$n"
  zpty -w -n quelb_shell $'\C-e\C-u'
done
zpty -d quelb_shell
EOF

# Types each case into SHELL, started by COMMAND, and compares the line read back.
check_typing() {
  local shell=$1 command=$2
  local lines=() expected=() entry
  for entry in "${typed_cases[@]}"; do
    local line=${entry%%|*} after=${entry#*|}
    # zsh takes an unquoted `=` for a command's path: its user types `\=`.
    if [[ $shell == zsh ]]; then
      line=${line//=/\\=}
      after=${after//=/\\=}
    fi
    lines+=("$line")
    expected+=("$after")
  done
  local out=$typing/$shell
  if ! zsh -f "$typing/drive.zsh" "$out" "$command" "${lines[@]}" >"$out.log" 2>&1 </dev/null; then
    fail "$shell: typing into the shell" "$(tail -n 3 "$out.log")"
    return
  fi
  local i got
  for i in "${!lines[@]}"; do
    got=$(cat "$out.$((i + 1))"; echo x)
    got=${got%x}
    if [[ $got == "${expected[i]}" ]]; then
      pass "$shell: typing '${lines[i]}<TAB>' leaves '${expected[i]}'"
    else
      fail "$shell: typing '${lines[i]}<TAB>' leaves '${expected[i]}'" "the line is '$got'"
    fi
  done
}

# Runs the cases in SHELL with the completer FUNCTION; a shell that shows no descriptions is
# not asked for them.
check_shell() {
  local shell=$1 completer=$2 describes=$3
  local lines=() expectations=() entry
  for entry in "${cases[@]}"; do
    local line=${entry%%|*}
    [[ $shell == zsh ]] && line=${line//=/\\=}
    lines+=("$line")
    expectations+=("${entry#*|}")
  done
  local out=$scratch/$shell
  if ! "$completer" "$out" "${lines[@]}" >"$scratch/$shell.log" 2>&1; then
    fail "$shell: completion runs" "$(tail -n 3 "$scratch/$shell.log")"
    return
  fi
  local i
  for i in "${!lines[@]}"; do
    local file=$out.$((i + 1)) line=${lines[i]} expectation=${expectations[i]}
    local kind=${expectation%% *} wanted
    read -ra wanted <<<"${expectation#"$kind"}"
    local offered
    offered=$(cut -f1 "$file" 2>/dev/null | sort -u | tr '\n' ' ')
    local label="$shell: '$line<TAB>' $expectation"
    case $kind in
      exactly)
        if [[ $offered == "$(printf '%s\n' "${wanted[@]}" | sort -u | tr '\n' ' ')" ]]; then
          pass "$label"
        else
          fail "$label" "offered: $offered"
        fi
        ;;
      nothing)
        if [[ -z $offered ]]; then pass "$label"; else fail "$label" "offered: $offered"; fi
        ;;
      offers)
        local missing=() item
        for item in "${wanted[@]}"; do
          local word=${item%%=*} description=
          [[ $item == *=* ]] && description=${item#*=}
          if [[ $describes == no || -z $description ]]; then
            grep -q -- "^$word	" "$file" 2>/dev/null || missing+=("$word")
          else
            grep -q -- "^$word	.*$description" "$file" 2>/dev/null || missing+=("$item")
          fi
        done
        # A list of every command or file would hold the words too.
        local current=${line##* } stray
        stray=$(cut -f1 "$file" 2>/dev/null | awk -v p="$current" \
          'tolower(substr($0, 1, length(p))) != tolower(p)' | head -n 3 | tr '\n' ' ')
        if [[ -n $stray ]]; then
          fail "$label" "candidates that do not begin with $current: $stray"
        elif ((${#missing[@]} == 0)); then
          pass "$label"
        else
          fail "$label" "missing ${missing[*]}; offered: $(head -c 200 <<<"$offered")"
        fi
        ;;
    esac
  done
}

if [[ -r /usr/share/bash-completion/bash_completion ]]; then
  check_shell bash complete_bash no
else
  skip "bash completion" "bash-completion is not installed (Debian packages bash bash-completion)"
fi
if command -v zsh >/dev/null; then
  check_shell zsh complete_zsh yes
else
  skip "zsh completion" "zsh is not installed (Debian package zsh)"
fi
if command -v fish >/dev/null; then
  check_shell fish complete_fish yes
else
  skip "fish completion" "fish is not installed (Debian package fish)"
fi

if ! command -v zsh >/dev/null; then
  skip "typing into each shell" "zsh, whose zpty drives the shells, is not installed (Debian package zsh)"
else
  if [[ -r /usr/share/bash-completion/bash_completion ]]; then
    check_typing bash "TERM=xterm bash --rcfile $typing/bashrc -i"
  fi
  check_typing zsh "TERM=xterm ZDOTDIR=$typing/zdotdir zsh -i"
  if command -v fish >/dev/null; then
    check_typing fish "TERM=xterm XDG_CONFIG_HOME=$typing/config fish -i"
  fi
fi

finish_checks completion
