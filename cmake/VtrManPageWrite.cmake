# cmake -DPROGRAM=<program> -DTEMPLATE=<page.1.in> -DOUTPUT=<page.1> -DPROJECT_VERSION=.. -DVTR_RELEASE_DATE=..
#       -P VtrManPageWrite.cmake
# Runs "<program> --help" in the C locale (untranslated, no display needed) and turns its "Options:" and
# "Arguments:" lists into man(7) paragraphs for the template's @VTR_MAN_OPTIONS@.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C LANG=C LANGUAGE= --unset=DISPLAY --unset=WAYLAND_DISPLAY
          ${PROGRAM} --help
  OUTPUT_VARIABLE help
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed (${rc})")
endif()

# Text for a man page: backslashes and minus signs escaped, a line never starting with a control character.
function(_vtr_roff out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(section "")
set(options "")
set(term "")
set(body "")
macro(_vtr_flush)
  if(NOT term STREQUAL "")
    _vtr_roff(term_roff "${term}")
    _vtr_roff(body_roff "${body}")
    string(APPEND options ".TP\n.B ${term_roff}\n${body_roff}\n")
  endif()
  set(term "")
  set(body "")
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^(Options|Arguments):$")
    _vtr_flush()
    set(section ${CMAKE_MATCH_1})
    if(section STREQUAL "Arguments")
      string(APPEND options ".SS Arguments\n")
    endif()
  elseif(section STREQUAL "" OR line STREQUAL "")
    _vtr_flush()
  elseif(line MATCHES "^  ([^ ]+( [^ ]+)*)(  +(.*))?$")
    # "  -s, --server <name>   Log in ..." or, for a long name, the name alone with the text below it.
    _vtr_flush()
    set(term "${CMAKE_MATCH_1}")
    set(body "${CMAKE_MATCH_4}")
  elseif(line MATCHES "^   *([^ ].*)$")
    # The description wrapped onto the next line.
    if(body STREQUAL "")
      set(body "${CMAKE_MATCH_1}")
    else()
      string(APPEND body " ${CMAKE_MATCH_1}")
    endif()
  endif()
endforeach()
_vtr_flush()
if(options STREQUAL "")
  message(FATAL_ERROR "no options found in the help of ${PROGRAM}")
endif()

set(VTR_MAN_OPTIONS "${options}")
string(REGEX REPLACE "\n$" "" VTR_MAN_OPTIONS "${VTR_MAN_OPTIONS}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
