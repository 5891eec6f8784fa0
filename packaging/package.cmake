# The Debian package, made by CPack (scripts/package): the programs and the
# desktop files, with the shared libraries it needs found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantorra-panel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vantorra developers")
set(CPACK_PACKAGE_CONTACT "Vantorra developers <developers@vantorra.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "control panel for the Vantorra mission mod")
set(CPACK_PACKAGE_DESCRIPTION
    "Vantorra is a fan-made mission mod of an open-world driving game. This panel
works on the mod's files in the game folder, whether or not the game is
running: it shows the mission's progress, the packages collected and the cash
made from them; it pauses, resumes and resets the mission; and it designs the
mod's two sets of 50 street races in a grid with undo and on a map editor.
Before every change it keeps a snapshot of the files it touches.

The package also holds vantorra, a command-line companion that reports and
checks the mod's files, exports, imports and plots races, and restores
snapshots, without a display.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Directories a package creates are 0755 whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# utils, not games: it edits a game's files and is no game, and Debian's games
# section would put its programs in /usr/games, out of a script's usual PATH.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://vantorra.example.org)
# Depends from the libraries the programs link. The font is built into them,
# so fonts-wine is a build need only.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
