# bash completion for zorvel.
#
# Nothing here lists the commands: they are read from `zorvel --help` (the
# lines under "Commands:") and a command's words and options from
# `zorvel COMMAND --help`, so a new command completes as soon as the tool
# has it.

_zorvel_commands()
{
    "$1" --help 2>/dev/null | awk '
        /^Commands:/ { listing = 1; next }
        listing && /^[^ ]/ { exit }
        listing && /^  [a-z]/ { print $1 }
        listing && /^$/ { exit }'
}

# Sub-commands are the lower-case words right after the command name in its
# usage lines ("time set|get", "script show FILE"); options are every --word.
_zorvel_command_words()
{
    "$1" "$2" --help 2>/dev/null | awk -v command="$2" '
        {
            for (i = 1; i < NF; i++)
                if ($i == command && $(i + 1) ~ /^[a-z][a-z0-9|-]*$/) {
                    n = split($(i + 1), words, "|")
                    for (j = 1; j <= n; j++) print words[j]
                }
        }'
}

_zorvel_command_options()
{
    "$1" "$2" --help 2>/dev/null | grep -o -- '--[a-z][a-z0-9-]*' | sort -u
}

_zorvel()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local program=${COMP_WORDS[0]}
    COMPREPLY=()

    if [ "$COMP_CWORD" -eq 1 ]; then
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "--help --version" -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -W "$(_zorvel_commands "$program")" -- "$cur")
        fi
        return 0
    fi

    local command=${COMP_WORDS[1]}
    case ${COMP_WORDS[COMP_CWORD - 1]} in
    --model | --simulate)
        mapfile -t COMPREPLY < <(compgen -W "quarn1 quarn2 quarn3 glenk1 glenk2" -- "$cur")
        return 0
        ;;
    --source)
        mapfile -t COMPREPLY < <(compgen -W "PIC SST EEPROM SCRIPT" -- "$cur")
        return 0
        ;;
    esac
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(_zorvel_command_options "$program" "$command") --help" -- "$cur")
        return 0
    fi
    if [ "$COMP_CWORD" -eq 2 ]; then
        local words
        words=$(_zorvel_command_words "$program" "$command")
        if [ -n "$words" ]; then
            mapfile -t COMPREPLY < <(compgen -W "$words" -- "$cur")
            [ ${#COMPREPLY[@]} -gt 0 ] && return 0
        fi
    fi
    # Files, folders and values: what the shell offers by itself.
    compopt -o default 2>/dev/null
    return 0
}

complete -F _zorvel zorvel
