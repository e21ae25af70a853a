# Shared by run.sh and test.sh: installs the Debian packages the build needs
# and starts a virtual display for the tests. Source it; do not run it.

TULBENKI_BUILD_PACKAGES=(
    build-essential cmake pkg-config
    libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libpng-dev
    libglew-dev libglu1-mesa-dev libgl1-mesa-dri
    libsoil-dev libtinyxml-dev zlib1g-dev liblua5.3-dev
)
TULBENKI_TEST_PACKAGES=(
    libgtest-dev libbenchmark-dev clang libclang-rt-14-dev xvfb xauth python3
    xdotool x11-apps
)

# install_packages NAME...: apt-get installs whichever of the names are missing.
install_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "error: missing packages (${missing[*]}) and not root; install them or run as root." >&2
            return 1
        fi
        sudo=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -q || { echo "error: apt-get update failed" >&2; return 1; }
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" ||
        { echo "error: could not install: ${missing[*]}" >&2; return 1; }
}

# start_test_display: starts Xvfb on a free display number and exports DISPLAY.
# Stops it when the calling shell exits.
start_test_display() {
    local n
    for n in $(seq 91 120); do
        [ -e "/tmp/.X${n}-lock" ] && continue
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        TULBENKI_XVFB_PID=$!
        local tries
        for tries in $(seq 1 50); do
            [ -e "/tmp/.X11-unix/X$n" ] && break
            sleep 0.1
        done
        if kill -0 "$TULBENKI_XVFB_PID" 2>/dev/null; then
            export DISPLAY=":$n"
            trap 'kill "$TULBENKI_XVFB_PID" 2>/dev/null' EXIT
            return 0
        fi
    done
    echo "error: could not start Xvfb for the tests that need a display" >&2
    return 1
}
