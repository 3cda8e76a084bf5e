# The version header, generated into the build tree from cmake/version.h.in
# and reached as "version/version.h" through an include root of its own
# (like the rooms of src/), by the targets that link hairpin_version.
# Included by the top-level CMakeLists.txt once the rooms exist.
set(hairpin_version_root "${PROJECT_BINARY_DIR}/generated")
configure_file("${CMAKE_CURRENT_LIST_DIR}/version.h.in" "${hairpin_version_root}/version/version.h" @ONLY)

add_library(hairpin_version INTERFACE)
target_include_directories(hairpin_version INTERFACE "${hairpin_version_root}")

# The banner's release date.
target_link_libraries(hairpin_session PRIVATE hairpin_version)
