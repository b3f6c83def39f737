# The browser build: the program compiled to WebAssembly by Debian's emscripten (emcmake), against
# the libraries scripts/web-libs builds from Debian's source packages. Included by CMakeLists.txt,
# which returns after it.
#
# Target seams: a source file in a web/ folder takes the place of its namesake one folder up
# (src/platform/net/web/HttpRequest.cpp for src/platform/net/HttpRequest.cpp); the files listed in
# PELLORA_DESKTOP_ONLY have no browser form and are left out. Only src/platform/ has web/ folders.

set(PELLORA_WEB_LIBS "" CACHE PATH "The library cache scripts/web-libs prints")
if(NOT EXISTS "${PELLORA_WEB_LIBS}/prefixes.txt")
  message(FATAL_ERROR "PELLORA_WEB_LIBS must name the folder scripts/web-libs printed")
endif()
file(STRINGS "${PELLORA_WEB_LIBS}/prefixes.txt" PELLORA_WEB_PREFIXES)
set(PELLORA_WEB_INCLUDES)
set(PELLORA_WEB_ARCHIVES)
foreach(prefix ${PELLORA_WEB_PREFIXES})
  list(APPEND PELLORA_WEB_INCLUDES ${prefix}/include)
  foreach(sub SDL2 freetype2 imgui imgui/backends)
    if(IS_DIRECTORY ${prefix}/include/${sub})
      list(APPEND PELLORA_WEB_INCLUDES ${prefix}/include/${sub})
    endif()
  endforeach()
  file(GLOB archives ${prefix}/lib/*.a)
  list(APPEND PELLORA_WEB_ARCHIVES ${archives})
endforeach()

set(PELLORA_DESKTOP_ONLY
  # sockets and OpenSSL in a loaded module; the browser's fetch takes their place
  src/platform/net/HttpTransfer.cpp
  src/platform/net/HttpModule.cpp
  src/platform/net/module/HttpGet.cpp
)

file(GLOB_RECURSE PELLORA_SOURCES CONFIGURE_DEPENDS src/*.cpp)
list(FILTER PELLORA_SOURCES EXCLUDE REGEX "/web/[^/]*$")
file(GLOB_RECURSE PELLORA_WEB_SOURCES CONFIGURE_DEPENDS src/platform/*/web/*.cpp)
foreach(web ${PELLORA_WEB_SOURCES})
  get_filename_component(dir ${web} DIRECTORY)
  get_filename_component(name ${web} NAME)
  get_filename_component(parent ${dir} DIRECTORY)
  list(REMOVE_ITEM PELLORA_SOURCES ${parent}/${name})
endforeach()
foreach(file ${PELLORA_DESKTOP_ONLY})
  list(REMOVE_ITEM PELLORA_SOURCES ${CMAKE_SOURCE_DIR}/${file})
endforeach()

# The site: the program, its packed files and the subset fonts, next to the page's files.
set(PELLORA_SITE ${CMAKE_BINARY_DIR}/site)
# Paths inside the browser's virtual file system.
set(PELLORA_WEB_ASSETS /assets)
set(PELLORA_WEB_LOCALE /locale)

# The subset fonts: every character of the catalogs and the assets, from Debian's font packages,
# cut by fontTools' subsetter (Debian's python3-fonttools).
# Debian's own Python, which has the python3-fonttools package (another Python on PATH may not).
find_program(PELLORA_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(PELLORA_FONT_LATIN /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH "The Latin font (fonts-dejavu-core)")
set(PELLORA_FONT_CJK /usr/share/fonts/truetype/wqy/wqy-microhei.ttc CACHE FILEPATH "The Chinese font (fonts-wqy-microhei)")
file(GLOB_RECURSE PELLORA_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(font_text ${CMAKE_BINARY_DIR}/font-text.txt)
# Every catalog's characters (Traditional Chinese has many Simplified does not).
set(PELLORA_PO_FILES)
foreach(lang ${PELLORA_LANGUAGES})
  list(APPEND PELLORA_PO_FILES ${CMAKE_SOURCE_DIR}/po/${lang}.po)
endforeach()
add_custom_command(OUTPUT ${font_text}
  COMMAND ${PELLORA_DEBIAN_PYTHON} ${CMAKE_SOURCE_DIR}/cmake/WebFontText.py ${font_text}
          ${PELLORA_PO_FILES} ${CMAKE_SOURCE_DIR}/assets
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/WebFontText.py ${PELLORA_PO_FILES}
          ${PELLORA_ASSET_FILES}
  COMMENT "Collecting the characters of the interface")
set(PELLORA_FONTS)
foreach(kind latin cjk)
  if(kind STREQUAL latin)
    set(font ${PELLORA_FONT_LATIN})
    set(out ${PELLORA_SITE}/pellora-font.ttf)
  else()
    set(font ${PELLORA_FONT_CJK})
    set(out ${PELLORA_SITE}/pellora-font-cjk.ttf)
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PELLORA_SITE}
    COMMAND ${PELLORA_DEBIAN_PYTHON} -m fontTools.subset ${font} --font-number=0 --text-file=${font_text}
            --output-file=${out} --layout-features=* --no-hinting --desubroutinize
    DEPENDS ${font_text} ${font}
    COMMENT "Subsetting ${font}")
  list(APPEND PELLORA_FONTS ${out})
endforeach()
add_custom_target(pellora_fonts ALL DEPENDS ${PELLORA_FONTS})

set(PELLORA_WEB_FLAGS -fwasm-exceptions)
configure_file(cmake/PelloraVersion.h.in generated/PelloraVersion.h @ONLY)
# The program's code but main, compiled once for the program and the frame benchmark.
set(PELLORA_WEB_MAIN ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
list(REMOVE_ITEM PELLORA_SOURCES ${PELLORA_WEB_MAIN})
add_library(pellora_web_lib OBJECT ${PELLORA_SOURCES} ${PELLORA_WEB_SOURCES})
target_include_directories(pellora_web_lib PUBLIC src ${CMAKE_BINARY_DIR}/generated)
# What emscripten 3.1.6's libc++ lacks of C++20 (<coroutine>, floating-point from_chars), first.
target_include_directories(pellora_web_lib SYSTEM BEFORE PUBLIC ${CMAKE_SOURCE_DIR}/cmake/web-compat)
target_include_directories(pellora_web_lib SYSTEM PUBLIC ${PELLORA_WEB_INCLUDES})
target_compile_options(pellora_web_lib PUBLIC ${PELLORA_WARNINGS} ${PELLORA_WEB_FLAGS} -Wno-deprecated-experimental-coroutine -Wno-potentially-evaluated-expression
  -include ${CMAKE_SOURCE_DIR}/cmake/web-compat/LinuxCalls.h)
target_compile_definitions(pellora_web_lib PUBLIC PELLORA_LOCALE_DIR="${PELLORA_WEB_LOCALE}")
set_source_files_properties(src/platform/engine/AssetsLocation.cpp PROPERTIES COMPILE_DEFINITIONS
  "PELLORA_BUILD_DIR=\"/\";PELLORA_CHECKOUT_ASSETS=\"${PELLORA_WEB_ASSETS}\"")
add_dependencies(pellora_web_lib pellora_catalogs pellora_fonts)
if(PELLORA_PCH)
  target_precompile_headers(pellora_web_lib PRIVATE <algorithm> <functional> <map> <memory> <string> <vector>
                            <nlohmann/json.hpp> <fmt/format.h> <SDL.h>)
endif()
add_executable(pellora ${PELLORA_WEB_MAIN})
target_link_libraries(pellora PRIVATE pellora_web_lib)

set(PELLORA_WEB_EXPORTS _main _malloc _free _pellora_report _pellora_frame_count _pellora_http_done)
string(REPLACE ";" "," exports "${PELLORA_WEB_EXPORTS}")
set(PELLORA_WEB_RUNTIME FS ccall cwrap UTF8ToString addRunDependency removeRunDependency)
string(REPLACE ";" "," runtime "${PELLORA_WEB_RUNTIME}")
file(WRITE ${CMAKE_BINARY_DIR}/sdl-library-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set(PELLORA_WEB_PRE_JS ${CMAKE_SOURCE_DIR}/src/platform/engine/web/pre.js)
# How the program is linked, and the frame benchmark with it, so that it measures the same code.
set(PELLORA_WEB_LINK_FLAGS
  ${PELLORA_WEB_FLAGS}
  # The link is where emscripten optimises the whole program (wasm-opt) and leaves its debugging
  # assertions out; without a level it does neither.
  $<$<CONFIG:Release>:-O3>
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sTOTAL_STACK=4MB
  -sEXIT_RUNTIME=0
  # What SDL's emscripten code calls (emscripten's own SDL port adds the same); from a file, as
  # the names' $ would not survive the shell.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl-library-functions.json)
target_link_libraries(pellora PRIVATE ${PELLORA_WEB_ARCHIVES})
target_link_options(pellora PRIVATE
  ${PELLORA_WEB_LINK_FLAGS}
  -sEXPORTED_FUNCTIONS=${exports}
  -sEXPORTED_RUNTIME_METHODS=${runtime}
  -lidbfs.js
  # SHELL: so that CMake does not merge the repeated option names.
  "SHELL:--pre-js ${PELLORA_WEB_PRE_JS}"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@${PELLORA_WEB_ASSETS}"
  "SHELL:--preload-file ${PELLORA_LOCALE_DIR}@${PELLORA_WEB_LOCALE}")
set_property(TARGET pellora APPEND PROPERTY LINK_DEPENDS ${PELLORA_WEB_PRE_JS} ${PELLORA_ASSET_FILES} ${PELLORA_CATALOGS})
set_target_properties(pellora PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${PELLORA_SITE})

# BM_GameFrame in WebAssembly (bench/web/bench_frame.cpp), for scripts/bench-web: outside the site
# (nothing a player downloads) and out of the default build.
set(PELLORA_WEB_BENCH ${CMAKE_BINARY_DIR}/bench)
add_executable(pellora_bench_frame EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/web/bench_frame.cpp)
target_link_libraries(pellora_bench_frame PRIVATE pellora_web_lib ${PELLORA_WEB_ARCHIVES})
# The game's files as the program has them; no page script (the benchmark's page is its own).
target_link_options(pellora_bench_frame PRIVATE
  ${PELLORA_WEB_LINK_FLAGS}
  -sEXPORTED_FUNCTIONS=_main,_pellora_bench_start,_pellora_bench_frames,_pellora_bench_hops,_pellora_bench_deaths
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@${PELLORA_WEB_ASSETS}"
  "SHELL:--preload-file ${PELLORA_SITE}/pellora-font.ttf@/fonts/pellora-font.ttf"
  "SHELL:--preload-file ${PELLORA_SITE}/pellora-font-cjk.ttf@/fonts/pellora-font-cjk.ttf")
set_property(TARGET pellora_bench_frame APPEND PROPERTY LINK_DEPENDS ${PELLORA_ASSET_FILES})
set_target_properties(pellora_bench_frame PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${PELLORA_WEB_BENCH})
add_custom_command(TARGET pellora_bench_frame POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/bench/web/index.html ${PELLORA_WEB_BENCH}/index.html)
