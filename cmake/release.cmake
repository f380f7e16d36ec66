# The release's one version is the CMake project version. NEWS lists every release with its
# date, newest first; the metainfo's releases and the manual page's date are made from it,
# and a NEWS whose newest release is not the project version stops the configuration, so the
# two cannot drift apart.
file(STRINGS ${CMAKE_SOURCE_DIR}/NEWS BOTFIELD_NEWS_HEADINGS
     REGEX "^[0-9]+(\\.[0-9]+)+ \\([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\\)$")
if(NOT BOTFIELD_NEWS_HEADINGS)
  message(FATAL_ERROR "NEWS names no release (a line \"VERSION (YYYY-MM-DD)\")")
endif()
set(BOTFIELD_RELEASES "")
set(BOTFIELD_RELEASE_DATE "")
foreach(heading ${BOTFIELD_NEWS_HEADINGS})
  string(REGEX REPLACE "^([0-9.]+) \\(([0-9-]+)\\)$" "\\1" version "${heading}")
  string(REGEX REPLACE "^([0-9.]+) \\(([0-9-]+)\\)$" "\\2" date "${heading}")
  if(NOT BOTFIELD_RELEASE_DATE)
    if(NOT version STREQUAL PROJECT_VERSION)
      message(FATAL_ERROR "NEWS's newest release is ${version}, the project version is "
                          "${PROJECT_VERSION}: give the release its NEWS entry")
    endif()
    set(BOTFIELD_RELEASE_DATE ${date})
  endif()
  string(APPEND BOTFIELD_RELEASES "    <release version=\"${version}\" date=\"${date}\"/>\n")
endforeach()
string(REGEX REPLACE "\n$" "" BOTFIELD_RELEASES "${BOTFIELD_RELEASES}")

set(BOTFIELD_METAINFO ${CMAKE_BINARY_DIR}/desktop/${BOTFIELD_APP_ID}.metainfo.xml)
set(BOTFIELD_MANPAGE ${CMAKE_BINARY_DIR}/desktop/botfield.6)
configure_file(${CMAKE_SOURCE_DIR}/content/desktop/${BOTFIELD_APP_ID}.metainfo.xml.in
               ${BOTFIELD_METAINFO} @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/content/desktop/botfield.6.in ${BOTFIELD_MANPAGE} @ONLY)

# The Debian package's version is the changelog's newest entry; it must be this release.
file(STRINGS ${CMAKE_SOURCE_DIR}/debian/changelog BOTFIELD_DEBIAN_HEAD LIMIT_COUNT 1)
if(NOT BOTFIELD_DEBIAN_HEAD MATCHES "^botfield \\(${PROJECT_VERSION}(-[0-9]+)?\\) ")
  message(FATAL_ERROR "debian/changelog's newest entry (${BOTFIELD_DEBIAN_HEAD}) is not "
                      "version ${PROJECT_VERSION}: add its entry")
endif()
