#!/usr/bin/env bash
# Installs what Quillmere needs to build and test on Debian 12, and only what is missing.
# Further packages can be named as arguments (tools/fuzz.sh adds clang).
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev libgl-dev
    qt6-charts-dev libqt6opengl6-dev poppler-utils
    libgtest-dev libgmock-dev libbenchmark-dev
    libxkbcommon-dev
    # the translations: lupdate and lrelease with Qt6LinguistTools for CMake, and Qt's
    # own translations (qtbase_de.qm) for the standard buttons and dialogs
    qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools qt6-translations-l10n
    # the checks of tools/test.sh: formatting, clang-tidy (run-clang-tidy, python3) over
    # the tracked files (git)
    clang-format clang-tidy python3 git
    # the desktop tests: an X server and a window manager, tools that read windows, set
    # the keyboard layout and take screenshots, the validators of the desktop entry and
    # metainfo, packaging
    xvfb openbox xdotool x11-utils x11-xkb-utils xclip imagemagick desktop-file-utils appstream dpkg-dev lintian
    # the tests of Save as an ordinary user (setpriv) and of access lists (setfacl, getfacl)
    acl util-linux
    "$@"
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
