# fish completion for quelb: the first word is the schedule, and the words after it are a
# command and its arguments, completed as that command's own.

# How many words stand before the command: the schedule, and --quiet, -q, --next or --next=N
# before it, and --from=DATE after --next.
function __quelb_words_before_command
    set -l tokens (commandline -opc)
    if set -q tokens[2]; and string match -qr -- '^(--quiet|-q)$' $tokens[2]
        echo 2
    else if set -q tokens[2]; and string match -qr -- '^--next(=.*)?$' $tokens[2]
        if set -q tokens[3]; and string match -q -- '--from=*' $tokens[3]
            echo 3
        else
            echo 2
        end
    else
        echo 1
    end
end

# An option typed as the word after --next or --next=N, where --from=DATE may stand.
function __quelb_completing_from
    set -l tokens (commandline -opc)
    test (count $tokens) -eq 2; and string match -qr -- '^--next(=.*)?$' $tokens[2]
    and string match -q -- '-*' (commandline -ct)
end

function __quelb_completing_option
    test (count (commandline -opc)) -eq 1
end

function __quelb_completing_schedule
    test (count (commandline -opc)) -eq (__quelb_words_before_command)
end

function __quelb_completing_command
    set -l tokens (commandline -opc)
    test (count $tokens) -gt (__quelb_words_before_command)
    and not contains -- $tokens[2] -h --help --version
end

# The schedule is read in upper case; the digits count from Sunday (1) to Saturday (7). After
# '=' the day of the month is the user's to type: nothing is offered there, since fish would
# take the '=' for a whole word and put a blank after it.
function __quelb_schedules
    string match -q -- '=*' (commandline -ct); and return
    printf '%s\n' MON\tMonday TUE\tTuesday WED\tWednesday THU\tThursday FRI\tFriday \
        SAT\tSaturday SUN\tSunday 1\tSunday 2\tMonday 3\tTuesday 4\tWednesday 5\tThursday \
        6\tFriday 7\tSaturday =\t'day of the month, as =dd'
end

# The schedule may hold '=' (=15), which __fish_complete_subcommand would take for an option,
# so the command's words are handed over as they stand.
function __quelb_complete_command
    set -l tokens (commandline -opc)
    set -l first (math (__quelb_words_before_command) + 2)
    __fish_complete_subcommand --commandline $tokens[$first..-1] (commandline -ct)
end

complete -c quelb -f
complete -c quelb -n __quelb_completing_schedule -a '(__quelb_schedules)'
complete -c quelb -n __quelb_completing_option -s h -l help -d 'Print a short usage text'
complete -c quelb -n __quelb_completing_option -l version -d 'Print the version'
complete -c quelb -n __quelb_completing_option -l next \
    -d 'Print the next dates the schedule runs on (--next=N for N of them)'
complete -c quelb -n __quelb_completing_option -l quiet -s q \
    -d 'Run silently: only a likely mistake, a schedule that never runs or an error is told'
complete -c quelb -n __quelb_completing_from -a --from= \
    -d 'Start the dates at YYYY-MM-DD instead of today'
complete -c quelb -n __quelb_completing_command -a '(__quelb_complete_command)'
