# bash completion for quelb (needs bash-completion): the first word is the schedule, and the
# words after it are a command and its arguments, completed as that command's own.
# shellcheck disable=SC2034,SC2207  # prev is _init_completion's; no candidate holds a blank

_quelb()
{
    local cur prev words cword
    # '=' opens the monthly form (=15): keep it in the word instead of breaking there.
    _init_completion -n = || return

    if ((cword == 1)); then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W '--help --version' -- "$cur"))
            return
        fi
        # The schedule is read in upper case, so `fr` completes to FRI. The digits count
        # from Sunday (1) to Saturday (7); `=` waits for the day of the month.
        COMPREPLY=($(compgen -W 'MON TUE WED THU FRI SAT SUN 1 2 3 4 5 6 7 =' \
            -- "${cur^^}"))
        [[ ${COMPREPLY[*]} == = ]] && compopt -o nospace
        # readline replaces only the text after the last '=' (one of COMP_WORDBREAKS), so
        # each candidate loses what comes up to it, or `=` would be typed as `==`.
        if [[ $cur == *=* && $COMP_WORDBREAKS == *=* ]]; then
            local typed=${cur%"${cur##*=}"}
            COMPREPLY=("${COMPREPLY[@]#"${typed^^}"}")
        fi
        return
    fi

    [[ ${words[1]} == --help || ${words[1]} == --version ]] && return

    # The schedule may span several of COMP_WORDS, as bash breaks words at '=' (=15 is
    # `=` and `15`): the command starts at the first of them that follows a blank.
    local line=${COMP_LINE:0:COMP_POINT} offset=1
    line=${line#*"${COMP_WORDS[0]}"}
    while ((offset < ${#COMP_WORDS[@]})); do
        if ((offset > 1)) && [[ $line == [[:blank:]]* ]]; then
            break
        fi
        line=${line#"${line%%[![:blank:]]*}"}
        line=${line#"${COMP_WORDS[offset]}"}
        ((offset++))
    done
    _command_offset $offset
} &&
    complete -F _quelb quelb
