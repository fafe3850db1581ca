# SPDX-License-Identifier: MIT
# Tab completion of vorlisk-cli's commands and options for bash.

_vorlisk_cli_options() {
    local http="--http-user --http-password-stdin --timeout-ms --device-encoding"
    local lookup="--wait-ms --until-idle"
    local web="--port $lookup $http"
    case $1 in
        search) echo "--wait-ms --until-idle --rounds --format --device-encoding --receive-buffer --timing --follow --interval-ms" ;;
        inventory) echo "--parallel --format --wait-ms --until-idle $http" ;;
        modify-ip) echo "--old --new --mask --gateway --dns --dhcp --yes" ;;
        assign) echo "--start --step --mask --gateway --dns --dry-run --yes --format --wait-ms" \
            "--until-idle --device-encoding --as-they-come --factory-ip --count" ;;
        firmware) echo "$web --user --password-stdin" ;;
        p2p) echo "$web --show-password --user --server --password-stdin --default-server" ;;
        open-web) echo "--port --print-only $lookup" ;;
        upgrade) echo "--package --parallel $lookup" ;;
    esac
    echo "--help"
}

# Package files (*.package, *.PKG) and the folders that may hold them.
_vorlisk_cli_packages() {
    compopt -o filenames 2>/dev/null
    # One name a line, so names with blanks stay whole.
    mapfile -t COMPREPLY < <(compgen -f -X '!*.package' -- "$1"
        compgen -f -X '!*.PKG' -- "$1"
        compgen -d -- "$1")
}

_vorlisk_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    local IFS=$' \t\n'
    if ((COMP_CWORD == 1)); then
        COMPREPLY=($(compgen -W "search inventory modify-ip assign firmware p2p open-web upgrade ping --help --version" \
            -- "$cur"))
        return
    fi
    case $prev in
        --format)
            COMPREPLY=($(compgen -W "table json csv" -- "$cur"))
            return
            ;;
        --package)
            _vorlisk_cli_packages "$cur"
            return
            ;;
        --wait-ms | --device-encoding | --receive-buffer | --old | --new | --mask | --gateway | \
            --dns | --port | --http-user | --timeout-ms | --user | --server | --default-server | \
            --parallel | --until-idle | --rounds | --interval-ms | --start | --step | --factory-ip | \
            --count)
            COMPREPLY=()
            return
            ;;
    esac
    local command=${COMP_WORDS[1]}
    if [[ $command == p2p && $COMP_CWORD -eq 2 ]]; then
        COMPREPLY=($(compgen -W "get set" -- "$cur"))
        return
    fi
    COMPREPLY=($(compgen -W "$(_vorlisk_cli_options "$command")" -- "$cur"))
}

complete -F _vorlisk_cli vorlisk-cli
