# The Debian package (scripts/package): CPack's DEB generator over the install rules, with the
# dependencies dpkg-shlibdeps reads from the linked libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pellora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Pellora developers <developers@pellora.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-touch hopping game")
# The long description; CPack puts the summary above it and indents its lines.
set(CPACK_PACKAGE_DESCRIPTION "Tap left or right to hop up a diagonal path of platforms before they fall,
collect diamonds on the way and spend them on new skins for the character.
The platforms fall faster as the score grows; a wrong tap meets a spike or
the void.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PELLORA_HOMEPAGE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Libraries the program loads by name while it runs (SDL_mixer when the sound device opens, ALSA
# for its messages): no linked library names them, so dpkg-shlibdeps never sees them. Each one's
# package, as dpkg knows it on the building machine, is declared here; scripts/check-install reads
# this line and checks the package's dependencies against it.
set(PELLORA_LOADED_LIBRARIES libSDL2_mixer-2.0.so.0 libasound.so.2)
# The font is found through fontconfig at run time, so no library names it: the texts include
# Chinese.
set(PELLORA_PACKAGE_DEPENDS fonts-wqy-microhei)
foreach(library ${PELLORA_LOADED_LIBRARIES})
  execute_process(COMMAND dpkg-query -S "*/${library}" OUTPUT_VARIABLE owner RESULT_VARIABLE failed ERROR_QUIET)
  # "libsdl2-mixer-2.0-0:amd64: /usr/lib/x86_64-linux-gnu/libSDL2_mixer-2.0.so.0"
  string(REGEX MATCH "^[^:,]+" owner "${owner}")
  if(failed OR NOT owner)
    message(WARNING "no installed package holds ${library}: the Debian package will not depend on it")
  else()
    list(APPEND PELLORA_PACKAGE_DEPENDS ${owner})
  endif()
endforeach()
list(REMOVE_DUPLICATES PELLORA_PACKAGE_DEPENDS)
list(JOIN PELLORA_PACKAGE_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${PELLORA_DIR_PERMISSIONS})
# Debian keeps games in /usr/games: the staged program moves there, with a link in /usr/bin so
# that it starts from a shell whose PATH has no games folder (root's, a container's).
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianGamesLayout.cmake)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
