# The release history is a list of fixed entries, newest first: the
# AppStream metadata's <release> elements and the Debian changelog's
# entries. A new version adds an entry to each and leaves the older ones as
# they are; only the newest entry is the project's version, and a version
# raised without its entries fails here.
#
#   cmake -DVERSION=1.0.0 -DMETAINFO=resources/desktop/kestrune.metainfo.xml.in
#         -DCHANGELOG=packaging/changelog -P cmake/CheckReleases.cmake
file(READ "${METAINFO}" metainfo)
string(REGEX MATCH "<release version=\"([^\"]*)\"" found "${metainfo}")
set(newest_release "${CMAKE_MATCH_1}")
file(STRINGS "${CHANGELOG}" first_line LIMIT_COUNT 1)
string(REGEX MATCH "^[a-z0-9.+-]+ \\(([^)]*)\\)" found "${first_line}")
set(newest_changelog "${CMAKE_MATCH_1}")

set(faults)
if(NOT newest_release STREQUAL VERSION)
  list(APPEND faults "the metadata's newest release is \"${newest_release}\" (${METAINFO})")
endif()
if(NOT newest_changelog STREQUAL VERSION)
  list(APPEND faults "the changelog's newest entry is \"${newest_changelog}\" (${CHANGELOG})")
endif()
if(faults)
  list(JOIN faults "; " faults)
  message(FATAL_ERROR "version ${VERSION}, but ${faults}: add an entry for ${VERSION} before the others")
endif()
message(STATUS "newest release ${VERSION} in the metadata and the changelog")
