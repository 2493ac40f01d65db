# Sourced by the project's commands: installs the Debian packages named in
# "$@" that are missing, when run as root; otherwise names them and fails.
ostrakon_require_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    ((${#missing[@]} == 0)) && return 0
    if [[ $(id -u) != 0 ]]; then
        echo "missing Debian packages (install them, or run as root): ${missing[*]}" >&2
        return 1
    fi
    local p386
    for p386 in "${missing[@]}"; do
        if [[ $p386 == *:i386 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
            dpkg --add-architecture i386
        fi
    done
    # Builds that run side by side may install at once: one at a time, each
    # waiting for the package database rather than failing on its lock.
    (
        flock 9
        apt-get -o DPkg::Lock::Timeout=900 update -q
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q "${missing[@]}"
    ) 9>/var/lock/ostrakon-packages.lock
}
