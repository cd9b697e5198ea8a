# vtr_add_man_page(<program target> COMPONENT <component>)
# Section 1 manual page from resources/man/<program>.1.in, whose @VTR_MAN_OPTIONS@ is filled at build time
# from the built program's own --help: a new option is in the page without anyone editing it.
set(_vtr_man_writer ${CMAKE_CURRENT_LIST_DIR}/VtrManPageWrite.cmake)

function(vtr_add_man_page program)
  cmake_parse_arguments(ARG "" "COMPONENT" "" ${ARGN})
  set(template ${PROJECT_SOURCE_DIR}/resources/man/${program}.1.in)
  set(page ${PROJECT_BINARY_DIR}/man/${program}.1)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DTEMPLATE=${template} -DOUTPUT=${page}
            -DPROJECT_VERSION=${PROJECT_VERSION} -DVTR_RELEASE_DATE=${VTR_RELEASE_DATE} -P ${_vtr_man_writer}
    # -n: no name or time in the header, so every build writes the same bytes.
    COMMAND gzip -9n -f ${page}
    DEPENDS ${program} ${template} ${_vtr_man_writer}
    COMMENT "Writing the manual page ${program}(1)"
    VERBATIM)
  add_custom_target(vtr_man_${program} ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${ARG_COMPONENT})
endfunction()
