# Bash completion of qeb, the QEB Programmer's command line tool: its subcommands, their
# options, program files (.qeb) for FILE, and the values an option takes. Loaded by
# bash-completion from its completions folder; plain bash can source it as well.

_qeb_files()
{
    # Folders too, to walk into; names with blanks stay whole.
    local IFS=$'\n'
    compopt -o filenames 2>/dev/null
    COMPREPLY+=($(compgen -d -- "$cur") $(compgen -f -X "!*.$1" -- "$cur"))
}

_qeb()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local subcommands="check pushlist ports program sim"
    COMPREPLY=()

    local command="" i
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
        -*) ;;
        *) command=${COMP_WORDS[i]}; break ;;
        esac
    done
    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "$subcommands --help --version" -- "$cur"))
        return
    fi

    # The value of the option before the word.
    case $command:$prev in
    program:--port)
        local devices
        devices=$(compgen -G "/dev/ttyS[0-9]*"; compgen -G "/dev/ttyUSB[0-9]*"
                  compgen -G "/dev/ttyACM[0-9]*")
        COMPREPLY=($(compgen -W "COM1 COM2 COM3 COM4 COM5 COM6 COM7 COM8 COM9 $devices" -- "$cur"))
        return ;;
    program:--speed)
        COMPREPLY=($(compgen -W "0 1 2 3" -- "$cur"))
        return ;;
    sim:--set)
        compopt -o nospace 2>/dev/null
        COMPREPLY=($(compgen -W "In0= In1= In2= In3= S1= S2= AD1= AD2=" -- "$cur"))
        return ;;
    sim:--at | sim:--max-steps)
        return ;;
    sim:--vcd)
        _qeb_files vcd
        return ;;
    pushlist:-o | pushlist:--output)
        _qeb_files txt
        return ;;
    esac

    local options
    case $command in
    check) options="--help" ;;
    pushlist) options="-o --output --help" ;;
    ports) options="--json --help" ;;
    program) options="--port --dry-run --real-time --speed --repeat --on-replug --help" ;;
    sim) options="--set --at --max-steps --real-time --quiet --vcd --help" ;;
    *) return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    elif [[ $command != ports ]]; then
        _qeb_files qeb
    fi
}

complete -F _qeb qeb
