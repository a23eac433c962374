# bash completion for quelb (needs bash-completion): the first word is the schedule (or an
# option before it), and the words after it are a command and its arguments, completed as that
# command's own.
# shellcheck disable=SC2034,SC2207  # prev is _init_completion's; no candidate holds a blank

# Completes the schedule word: the day words, the day codes and `=`.
_quelb_schedule()
{
    local cur=$1
    # The schedule is read in upper case, so `fr` completes to FRI. The digits count
    # from Sunday (1) to Saturday (7); `=` waits for the day of the month.
    COMPREPLY=($(compgen -W 'MON TUE WED THU FRI SAT SUN 1 2 3 4 5 6 7 =' -- "${cur^^}"))
    [[ ${COMPREPLY[*]} == = ]] && compopt -o nospace
    # readline replaces only the text after the last '=' (one of COMP_WORDBREAKS), so
    # each candidate loses what comes up to it, or `=` would be typed as `==`.
    if [[ $cur == *=* && $COMP_WORDBREAKS == *=* ]]; then
        local typed=${cur%"${cur##*=}"}
        COMPREPLY=("${COMPREPLY[@]#"${typed^^}"}")
    fi
}

_quelb()
{
    local cur prev words cword
    # '=' opens the monthly form (=15): keep it in the word instead of breaking there.
    _init_completion -n = || return

    if ((cword == 1)); then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W '-h --help --version --next --quiet -q' -- "$cur"))
            return
        fi
        _quelb_schedule "$cur"
        return
    fi

    [[ ${words[1]} == -h || ${words[1]} == --help || ${words[1]} == --version ]] && return

    # After --quiet, -q, --next or --next=N the schedule is the second word; after
    # --next --from=DATE the third.
    local before_command=1
    if [[ ${words[1]} == --quiet || ${words[1]} == -q ]]; then
        if ((cword == 2)); then
            _quelb_schedule "$cur"
            return
        fi
        before_command=2
    elif [[ ${words[1]} == --next || ${words[1]} == --next=* ]]; then
        if ((cword == 2)); then
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W '--from=' -- "$cur"))
                compopt -o nospace
                return
            fi
            _quelb_schedule "$cur"
            return
        fi
        before_command=2
        if [[ ${words[2]} == --from=* ]]; then
            if ((cword == 3)); then
                _quelb_schedule "$cur"
                return
            fi
            before_command=3
        fi
    fi

    # The words before the command may span several of COMP_WORDS, as bash breaks words at
    # '=' (=15 is `=` and `15`): the command starts at the first of them that follows the
    # blank after the last word before it.
    local line=${COMP_LINE:0:COMP_POINT} offset=1 blanks=0
    line=${line#*"${COMP_WORDS[0]}"}
    while ((offset < ${#COMP_WORDS[@]})); do
        if ((offset > 1)) && [[ $line == [[:blank:]]* ]] && ((++blanks == before_command)); then
            break
        fi
        line=${line#"${line%%[![:blank:]]*}"}
        line=${line#"${COMP_WORDS[offset]}"}
        ((offset++))
    done
    _command_offset $offset
} &&
    complete -F _quelb quelb
