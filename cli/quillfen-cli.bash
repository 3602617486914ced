# bash completion for quillfen-cli                         -*- shell-script -*-

_quillfen_cli()
{
    local cur prev words cword split
    _init_completion -s || return

    # check and fill, named first, take a project and their own options.
    local command=
    [[ $cword -gt 1 && ${words[1]} == @(check|fill) ]] && command=${words[1]}

    case $prev in
        --rule)
            COMPREPLY=($(compgen -W 'missing-density missing-density-folder size-mismatch conflict
                one-density invalid-name nine-patch unused no-monochrome wrong-format bitmap-in-default webp-unsupported
                vector-and-bitmap nodpi-and-density duplicate-config notification-colours invalid-vector-path
                clipped-by-mask missing-default qualified-densities qualified-size
                ios-contents-invalid ios-icon-missing-1024 ios-icon-missing-file ios-icon-size ios-icon-alpha
                web-manifest-invalid web-icon-missing web-icon-size web-maskable-clipped' \
                -- "$cur"))
            return
            ;;
        --fail-on)
            COMPREPLY=($(compgen -W 'error warning note' -- "$cur"))
            return
            ;;
        --baseline | --write-baseline)
            _filedir
            return
            ;;
        --unit)
            COMPREPLY=($(compgen -W 'in cm dp' -- "$cur"))
            return
            ;;
        --format)
            COMPREPLY=($(compgen -W 'png webp vector' -- "$cur"))
            return
            ;;
        --jobs | -j)
            COMPREPLY=($(compgen -W "$(seq 1 "$(nproc 2>/dev/null || echo 1)")" -- "$cur"))
            return
            ;;
        --module)
            # A module is a folder of the project, which is often the current one.
            _filedir -d
            return
            ;;
        --monochrome)
            COMPREPLY=($(compgen -W 'auto none' -- "$cur"))
            _filedir '@(png|PNG)'
            return
            ;;
        --background)
            _filedir '@(png|PNG)'
            return
            ;;
        --splash | --branding)
            _filedir '@(png|PNG|svg|SVG|webp|WEBP|jpg|JPG|jpeg|JPEG|xml)'
            return
            ;;
        --legacy-shape)
            COMPREPLY=($(compgen -W 'square rounded-square circle none' -- "$cur"))
            return
            ;;
        --platforms)
            COMPREPLY=($(compgen -W 'android ios web android,ios android,web ios,web android,ios,web' -- "$cur"))
            return
            ;;
        --size | --name | --quality | --legacy-background | --icon-background)
            return
            ;;
        --help | -h | --version)
            return
            ;;
    esac
    $split && return

    if [[ -n $command ]]; then
        if [[ $cur == -* ]]; then
            local options='--module --help -h --'
            [[ $command == check ]] && options+=' --json --sarif --rule --fail-on --baseline --write-baseline'
            [[ $command == fill ]] && options+=' --dry-run --replace'
            COMPREPLY=($(compgen -W "$options" -- "$cur"))
        else
            _filedir -d
        fi
        return
    fi

    local word
    for word in "${words[@]:1:cword-1}"; do
        [[ $word == -- ]] && { _filedir '@(png|PNG)'; return; }
    done

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--size --unit --mipmap --night --qualifier --create --module --source-set --name --format --quality --dry-run
            --replace --launcher --notification --background --monochrome --trim --legacy-shape
            --legacy-background --no-legacy --no-round --no-playstore --platforms --ios-sizes --splash --icon-background --branding
            --jobs -j --null -0 --quiet -q --help -h --version --' -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
        return
    fi

    # Sources are PNG files and the project is a folder; both may come anywhere.
    _filedir '@(png|PNG)'
    [[ $cword -eq 1 ]] && COMPREPLY+=($(compgen -W 'check fill' -- "$cur"))
} &&
    complete -F _quillfen_cli quillfen-cli

# ex: filetype=sh
