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

# start_test_displays COUNT: starts COUNT Xvfb servers on free display
# numbers, lists them in TULBENKI_TEST_DISPLAYS (the GL tests take one each,
# tests/support/testdisplay.h) and exports the first as DISPLAY. Stops them
# when the calling shell exits.
start_test_displays() {
    local count=$1
    local n
    TULBENKI_XVFB_PIDS=()
    TULBENKI_TEST_DISPLAYS=""
    trap 'kill "${TULBENKI_XVFB_PIDS[@]}" 2>/dev/null' EXIT
    for n in $(seq 91 150); do
        [ "${#TULBENKI_XVFB_PIDS[@]}" -ge "$count" ] && break
        [ -e "/tmp/.X${n}-lock" ] && continue
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        local pid=$!
        local tries
        for tries in $(seq 1 50); do
            [ -e "/tmp/.X11-unix/X$n" ] && break
            sleep 0.1
        done
        if kill -0 "$pid" 2>/dev/null; then
            TULBENKI_XVFB_PIDS+=("$pid")
            TULBENKI_TEST_DISPLAYS="${TULBENKI_TEST_DISPLAYS:+$TULBENKI_TEST_DISPLAYS }:$n"
        fi
    done
    if [ "${#TULBENKI_XVFB_PIDS[@]}" -eq 0 ]; then
        echo "error: could not start Xvfb for the tests that need a display" >&2
        return 1
    fi
    export TULBENKI_TEST_DISPLAYS
    export DISPLAY="${TULBENKI_TEST_DISPLAYS%% *}"
}
