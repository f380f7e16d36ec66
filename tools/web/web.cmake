# The browser build of the game (tools/web/build.sh configures it with emcmake): the same
# game library, its program linked for a page, and nothing that needs the host (the tools,
# the tests, installing). The built-in font's source and the data tree come from a native
# build of the host tools, named by the build script.
set(BOTFIELD_WEB_FONT_SOURCE "" CACHE FILEPATH
    "builtin_font_data.cpp made by the host build's fontembed")
set(BOTFIELD_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page is written")
if(NOT EXISTS "${BOTFIELD_WEB_FONT_SOURCE}")
  message(FATAL_ERROR "The web build needs the host build's built-in font source "
                      "(BOTFIELD_WEB_FONT_SOURCE); tools/web/build.sh makes it")
endif()

add_library(botfield_builtin_font STATIC ${BOTFIELD_WEB_FONT_SOURCE})
target_include_directories(botfield_builtin_font PRIVATE ${CMAKE_SOURCE_DIR}/src)
botfield_target_defaults(botfield_builtin_font)
target_link_libraries(botfield_core PUBLIC botfield_builtin_font)

set(web_dir ${CMAKE_SOURCE_DIR}/tools/web)
set_target_properties(botfield PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${BOTFIELD_WEB_OUT}
                                          SUFFIX ".js")
target_link_options(botfield PRIVATE
    -O2
    # The page is ours (tools/web/index.html): only the loader and the module are made here,
    # so emscripten's page template (and its minifier) are never used.
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sFORCE_FILESYSTEM=1
    -sEXIT_RUNTIME=0
    "-sEXPORTED_FUNCTIONS=['_main','_botfield_state','_botfield_screen','_botfield_drop_file']"
    "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString','FS','HEAPU32','ccall']"
    # SDL's audio calls back into the module through the functions listed there, from its
    # own JavaScript, which this emscripten does not see as a use: without them the first
    # sound callback throws. (In a file: their names begin with a $, which the generated
    # link line doubles.)
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library-functions.txt"
    # The data package is loaded by its own loader script, which fills the file system
    # before main; the player's folder is kept in IndexedDB.
    -lidbfs.js
    "SHELL:--pre-js ${web_dir}/pre.js")
set_property(TARGET botfield APPEND PROPERTY LINK_DEPENDS ${web_dir}/pre.js
                                                       ${web_dir}/library-functions.txt)

add_custom_command(
  OUTPUT ${BOTFIELD_WEB_OUT}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/index.html ${BOTFIELD_WEB_OUT}/index.html
  DEPENDS ${web_dir}/index.html
  VERBATIM)
add_custom_target(botfield_web ALL DEPENDS botfield ${BOTFIELD_WEB_OUT}/index.html)
