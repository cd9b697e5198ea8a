# vtr_version: the header vtrversion.h with VTR_VERSION, the version of project(), for every program.
configure_file(${CMAKE_CURRENT_LIST_DIR}/vtrversion.h.in ${PROJECT_BINARY_DIR}/generated/vtrversion.h @ONLY)
add_library(vtr_version INTERFACE)
target_include_directories(vtr_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
