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
    # Builds that run side by side may install at once: one at a time, each
    # waiting for the package database rather than failing on its lock. A
    # package of another architecture (wine32:i386, a JVM for arm64) needs
    # that architecture added first.
    (
        flock 9
        for p in "${missing[@]}"; do
            [[ $p == *:* ]] || continue
            arch=${p##*:}
            if [[ $arch != "$(dpkg --print-architecture)" ]] && ! dpkg --print-foreign-architectures | grep -qx "$arch"
            then
                dpkg --add-architecture "$arch"
            fi
        done
        apt-get -o DPkg::Lock::Timeout=900 update -q
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q "${missing[@]}"
    ) 9>/var/lock/ostrakon-packages.lock
}
