# One Debian package with both programs, the simulator, their data, desktop entries, icons and metainfo:
#   cmake --build build && (cd build && cpack -G DEB)
# Library dependencies are read from the installed programs (dpkg-shlibdeps); what they load at run time
# without linking it (sound output, Qt's own translations, a Secret Service) is recommended or suggested.
set(CPACK_PACKAGE_NAME vtrpanel)
set(CPACK_PACKAGE_VERSION 0.0.0)
set(CPACK_PACKAGE_VENDOR Vantor)
set(CPACK_PACKAGE_CONTACT "Vantor maintainers <maintainers@vantor.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Administration console and monitor for game servers")
set(CPACK_PACKAGE_DESCRIPTION
    "vtrpanel watches and administers one game server running the Vantor plugin: players, chat, map,\n"
    "remote console and voice. panopta watches every saved server at once. vtrsim is a simulated server\n"
    "to try both.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://vantor.example.org/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt5multimedia5-plugins, qttranslations5-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-keyring")

include(CPack)
