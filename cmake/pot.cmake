# Writes the templates of the code's and the shipped levels' texts into OUT_DIR/<domain>/.
# With CHECK_AGAINST, compares them with the ones there and fails when they differ (the
# creation date of the code's template aside).
#   cmake -DXGETTEXT=... -DSOURCE_DIR=... -DSOURCES=list.txt -DVERSION=... -DLEVELC=...
#         -DLEVELS=a.lvl|b.lvl -DSET_NAMES=one|two -DOUT_DIR=... [-DCHECK_AGAINST=po]
#         -P pot.cmake
file(MAKE_DIRECTORY ${OUT_DIR}/botfield ${OUT_DIR}/botfield-levels)
set(code_pot ${OUT_DIR}/botfield/botfield.pot)
execute_process(
  COMMAND ${XGETTEXT} --from-code=UTF-8 --language=C++ --keyword --keyword=_ --keyword=N_
          --keyword=C_:1c,2 --keyword=NC_:1c,2 --keyword=P_:1,2 --add-comments=TRANSLATORS: --add-location=file
          --package-name=Botfield --package-version=${VERSION} --foreign-user
          --msgid-bugs-address=https://botfield.org/ --files-from=${SOURCES} -o ${code_pot}
  WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "xgettext failed on the game's sources")
endif()
string(REPLACE "|" ";" LEVELS "${LEVELS}")
string(REPLACE "|" ";" SET_NAMES "${SET_NAMES}")
set(text_args)
foreach(name ${SET_NAMES})
  list(APPEND text_args --text "${name}")
endforeach()
set(levels_pot ${OUT_DIR}/botfield-levels/botfield-levels.pot)
execute_process(COMMAND ${LEVELC} --pot ${text_args} ${LEVELS} -o ${levels_pot}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "botfield-levelc could not read the shipped levels' texts")
endif()

if(CHECK_AGAINST)
  foreach(pot botfield/botfield.pot botfield-levels/botfield-levels.pot)
    set(committed ${CHECK_AGAINST}/${pot})
    if(NOT EXISTS ${committed})
      message(FATAL_ERROR "po/${pot} is missing: make it with the target pot")
    endif()
    file(STRINGS ${committed} old REGEX "^[^\"]|^\"[^P]|^\"P[^O]")
    file(STRINGS ${OUT_DIR}/${pot} new REGEX "^[^\"]|^\"[^P]|^\"P[^O]")
    if(NOT old STREQUAL new)
      message(FATAL_ERROR "po/${pot} is not what the sources give: run the target pot "
                          "(cmake --build BUILD --target pot) and commit it")
    endif()
  endforeach()
endif()
