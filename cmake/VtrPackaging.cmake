# Two Debian packages, one per install component:
#   vtrpanel            the console and the monitor, their data, desktop entries, icons and metainfo
#                       (component "vtrpanel", the default of every install() rule without COMPONENT)
#   vtrpanel-simulator  vtrsim, the simulated server, for trying the programs and for tests
#   cmake --build build && (cd build && cpack -G DEB)
# Library dependencies are read from the installed programs (dpkg-shlibdeps); what they load at run time
# without linking it (sound output, Qt's own translations, a Secret Service) is recommended or suggested.
include(GNUInstallDirs)
include(VtrManPage)

set(CPACK_PACKAGE_NAME vtrpanel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Vantor)
set(CPACK_PACKAGE_CONTACT "Vantor maintainers <maintainers@vantor.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://vantor.example.org/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL vtrpanel simulator)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Directories 0755 and files 0644/0755 whatever the umask of the build.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Summary (first line) and extended description; lintian wants lines of at most 80 characters.
set(CPACK_DEBIAN_VTRPANEL_PACKAGE_NAME vtrpanel)
set(CPACK_DEBIAN_VTRPANEL_DESCRIPTION
    "administration console and monitor for game servers
vtrpanel watches and administers one game server running the Vantor
plugin: players, chat, map, remote console and voice. panopta watches
every saved server at once.")
set(CPACK_DEBIAN_VTRPANEL_PACKAGE_SECTION net)
set(CPACK_DEBIAN_VTRPANEL_PACKAGE_RECOMMENDS "qttranslations5-l10n")
set(CPACK_DEBIAN_VTRPANEL_PACKAGE_SUGGESTS "gnome-keyring, vtrpanel-simulator")

set(CPACK_DEBIAN_SIMULATOR_PACKAGE_NAME vtrpanel-simulator)
set(CPACK_DEBIAN_SIMULATOR_DESCRIPTION
    "simulated game server for trying vtrpanel and panopta
vtrsim plays a live game on 127.0.0.1 behind the Vantor administration
plugin's TLS port, so the console and the monitor can be tried and tested
without a game server. Its players speak through espeak-ng when it is
installed.")
set(CPACK_DEBIAN_SIMULATOR_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SIMULATOR_PACKAGE_SUGGESTS "espeak-ng")

# Every package's copyright and changelog, as Debian keeps them: /usr/share/doc/<package>/. The changelog is
# CHANGELOG.md in the form Debian reads a native package's changelog in.
set(_vtr_changelog ${PROJECT_BINARY_DIR}/doc/changelog)
add_custom_command(OUTPUT ${_vtr_changelog}.gz
  COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/CHANGELOG.md -DOUTPUT=${_vtr_changelog}
          -DPACKAGE=${CPACK_PACKAGE_NAME} -DMAINTAINER=${CPACK_PACKAGE_CONTACT}
          -P ${PROJECT_SOURCE_DIR}/cmake/VtrDebianChangelog.cmake
  # -n leaves name and time out of the header, so the file is the same in every build.
  COMMAND gzip -9n -f ${_vtr_changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/cmake/VtrDebianChangelog.cmake
  COMMENT "Writing the package changelog"
  VERBATIM)
add_custom_target(vtr_changelog ALL DEPENDS ${_vtr_changelog}.gz)
foreach(_vtr_component vtrpanel simulator)
  string(TOUPPER ${_vtr_component} _vtr_upper)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/copyright ${_vtr_changelog}.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_${_vtr_upper}_PACKAGE_NAME}
          COMPONENT ${_vtr_component})
endforeach()

# Each exception to lintian's checks, with its reason, in resources/debian/<package>.lintian-overrides.
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/vtrpanel.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME vtrpanel COMPONENT vtrpanel)

if(TARGET vtrpanel)
  vtr_add_man_page(vtrpanel COMPONENT vtrpanel)
endif()
if(TARGET panopta)
  vtr_add_man_page(panopta COMPONENT vtrpanel)
endif()
if(TARGET vtrsim)
  vtr_add_man_page(vtrsim COMPONENT simulator)
endif()

include(CPack)
