# bash completion for zorvel: its commands, their words, options and the
# values those take. The lists are the tool's own; a test holds them to its
# command table.

_zorvel_commands="list info led motor settings autostart status-led script time serial-number dump monitor provision hex flash udev-rules"

_zorvel_board="--usb --port --baud --simulate --json"
declare -A _zorvel_options=(
    [list]="--simulate --json"
    [info]="$_zorvel_board"
    [led]="--style --brightness --features $_zorvel_board"
    [motor]="--on --off --forward --reverse --speed $_zorvel_board"
    [settings]="--leds --motors $_zorvel_board"
    [autostart]="--leds --motors --script $_zorvel_board"
    [status-led]="$_zorvel_board"
    [script]="--model --memory --out --width --from --to $_zorvel_board"
    [time]="$_zorvel_board"
    [serial-number]="--list --lock-wait $_zorvel_board"
    [dump]="--source --address --count $_zorvel_board"
    [monitor]="$_zorvel_board"
    [provision]="--serial-list --lock-wait --record --hex --set-time --script --store-leds --store-motors --repeat $_zorvel_board"
    [hex]="--range --out --json"
    [flash]="--verify-only --usb --simulate --verbose --json"
    [udev-rules]="--settings --out --json"
)

# The words right after the command.
declare -A _zorvel_verbs=(
    [settings]="store retrieve reset"
    [autostart]="on off"
    [status-led]="on off"
    [script]="show build plot store retrieve start halt reset"
    [time]="set get"
    [serial-number]="set draw"
)

# Options whose value is one of a list; the others take files or numbers.
_zorvel_values()
{
    case $1 in
    --model | --simulate) echo "quarn1 quarn2 quarn3 glenk1 glenk2" ;;
    --source) echo "PIC SST EEPROM SCRIPT" ;;
    --style) echo "OFF Steady Burst1 Cycle1 Pulse1 Burst2 Cycle2 Pulse2 RGBW Burst Cycle Pulse" ;;
    --features) echo "always repeat sawtooth triangle none" ;;
    --baud) echo "9600 19200 38400 115200 230400 460800" ;;
    --usb) echo "1 2 3" ;;
    esac
}

_zorvel()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local previous=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()

    if [ "$COMP_CWORD" -eq 1 ]; then
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "--help --version" -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -W "$_zorvel_commands" -- "$cur")
        fi
        return 0
    fi

    local command=${COMP_WORDS[1]}
    local values
    values=$(_zorvel_values "$previous")
    if [ "$previous" = --usb ] && [ "$command" = flash ]; then
        values="0 1 2 3"
    fi
    if [ -n "$values" ]; then
        mapfile -t COMPREPLY < <(compgen -W "$values" -- "$cur")
        return 0
    fi
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "${_zorvel_options[$command]} --help" -- "$cur")
        return 0
    fi
    if [ "$COMP_CWORD" -eq 2 ] && [ -n "${_zorvel_verbs[$command]}" ]; then
        mapfile -t COMPREPLY < <(compgen -W "${_zorvel_verbs[$command]}" -- "$cur")
        return 0
    fi
    # Files, folders and numbers: what the shell offers by itself.
    compopt -o default 2>/dev/null
    return 0
}

complete -F _zorvel zorvel
