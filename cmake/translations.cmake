# The game's texts in other languages. Three gettext domains, each a folder of po/: the
# code's texts (botfield), the names and hints of the shipped levels (botfield-levels) and
# the texts drawn into pictures (botfield-art). Every po/<domain>/<lang>.po of a language
# in po/LINGUAS is compiled into the staged data's locale/<lang>/LC_MESSAGES/<domain>.mo; a
# missing .po means that domain shows English in that language.
find_program(BOTFIELD_MSGFMT msgfmt)
find_program(BOTFIELD_XGETTEXT xgettext)
if(NOT BOTFIELD_MSGFMT)
  message(FATAL_ERROR "msgfmt (the gettext package) is needed to compile the translations")
endif()

set(BOTFIELD_PO_DOMAINS botfield botfield-levels botfield-art)
file(STRINGS ${CMAKE_SOURCE_DIR}/po/LINGUAS linguas_lines REGEX "^[^#]")
string(REGEX REPLACE "[ \t]+" ";" BOTFIELD_LINGUAS "${linguas_lines}")
list(REMOVE_ITEM BOTFIELD_LINGUAS "")
# Listed, so that a .po added later configures the build anew.
file(GLOB botfield_po_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*/*.po)

set(botfield_mo_files)
foreach(lang ${BOTFIELD_LINGUAS})
  foreach(domain ${BOTFIELD_PO_DOMAINS})
    set(po ${CMAKE_SOURCE_DIR}/po/${domain}/${lang}.po)
    if(EXISTS ${po})
      set(mo ${BOTFIELD_DATA_DIR}/locale/${lang}/LC_MESSAGES/${domain}.mo)
      add_custom_command(
        OUTPUT ${mo}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${BOTFIELD_DATA_DIR}/locale/${lang}/LC_MESSAGES
        COMMAND ${BOTFIELD_MSGFMT} --check -o ${mo} ${po}
        DEPENDS ${po}
        COMMENT "Compiling the ${lang} translation of ${domain}"
        VERBATIM)
      list(APPEND botfield_mo_files ${mo})
    endif()
  endforeach()
endforeach()
add_custom_target(translations ALL DEPENDS ${botfield_mo_files})

# The templates: `cmake --build BUILD --target pot` writes them into po/; the test
# pot_is_current fails when a committed one is not what the sources give.
if(BOTFIELD_XGETTEXT AND TARGET botfield-levelc)
  file(GLOB_RECURSE pot_sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
       ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
  list(SORT pot_sources)
  string(REPLACE ";" "\n" pot_source_lines "${pot_sources}")
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/po/sources.txt CONTENT "${pot_source_lines}\n")
  set(pot_levels)
  foreach(entry ${BOTFIELD_LEVEL_SETS})
    string(REPLACE ":" ";" parts ${entry})
    list(GET parts 1 folder)
    file(GLOB folder_levels CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/${folder}/*.lvl)
    list(SORT folder_levels)
    list(APPEND pot_levels ${folder_levels})
  endforeach()
  # Lists travel to the script with "|" between their items: a ";" would split the argument.
  string(REPLACE ";" "|" pot_level_arg "${pot_levels}")
  set(pot_args
      -DXGETTEXT=${BOTFIELD_XGETTEXT} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
      -DSOURCES=${CMAKE_BINARY_DIR}/po/sources.txt -DVERSION=${PROJECT_VERSION}
      -DLEVELC=$<TARGET_FILE:botfield-levelc>
      "-DLEVELS=${pot_level_arg}"
      "-DSET_NAMES=${BOTFIELD_LEVEL_SET_NAME}|${BOTFIELD_LEVEL_SET2_NAME}")
  add_custom_target(pot
      COMMAND ${CMAKE_COMMAND} ${pot_args} -DOUT_DIR=${CMAKE_SOURCE_DIR}/po -P
              ${CMAKE_SOURCE_DIR}/cmake/pot.cmake
      DEPENDS botfield-levelc
      COMMENT "Extracting the translation templates into po/"
      VERBATIM)
  if(BOTFIELD_TESTS)
    add_test(NAME pot_is_current
             COMMAND ${CMAKE_COMMAND} ${pot_args} -DOUT_DIR=${CMAKE_BINARY_DIR}/po/check
                     -DCHECK_AGAINST=${CMAKE_SOURCE_DIR}/po -P ${CMAKE_SOURCE_DIR}/cmake/pot.cmake)
  endif()
endif()
