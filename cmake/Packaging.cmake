# Debian packages from one build, with CPack's DEB generator (tools/package.sh runs it):
#   skarvers         the game: executable, assets and fonts in /usr/share/skarvers, desktop entry, icon,
#                    AppStream metadata, man page
#   skarvers-server  the score service: executable, man page, /etc/default/skarvers-server and a
#                    sandboxed systemd unit that runs it as its own system user
# CPack rather than debhelper: the packages hold exactly what `cmake --install` puts in place, from the
# same install rules, with no second description of the files to keep in step.
#
# Packages are made with the prefix /usr, the game in /usr/games, its fonts linked to the fonts packages'; the man pages come from each program's --help (help2man) and
# are made by the `manpages` target, which the packages need.

set(SKARVERS_DEB_DIR ${CMAKE_SOURCE_DIR}/dist/deb)
set(SKARVERS_MAN_DIR ${CMAKE_BINARY_DIR}/man)

# The Debian changelog and the copyright file go into each package's documentation folder.
configure_file(${SKARVERS_DEB_DIR}/changelog.in ${CMAKE_BINARY_DIR}/deb/changelog @ONLY)
find_program(GZIP_PROGRAM gzip)
find_program(HELP2MAN_PROGRAM help2man)

set(skarvers_doc_files ${CMAKE_BINARY_DIR}/deb/changelog.gz)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/deb/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9nkf ${CMAKE_BINARY_DIR}/deb/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/deb/changelog VERBATIM)

# man pages from --help: skarvers(6) (a game), skarvers-server(8) (a system service).
set(skarvers_man_outputs "")
foreach(entry "skarvers|6|play Skarvers, an arcade space shooter"
              "skarvers-server|8|the Skarvers score, telemetry and message service")
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 program)
  list(GET entry 1 section)
  list(GET entry 2 name)
  if(TARGET ${program})
    set(page ${SKARVERS_MAN_DIR}/${program}.${section})
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${SKARVERS_MAN_DIR}
      COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
              ${HELP2MAN_PROGRAM} --no-info --section=${section} --name=${name} --output=${page} $<TARGET_FILE:${program}>
      COMMAND ${GZIP_PROGRAM} -9nf ${page}
      DEPENDS ${program} VERBATIM)
    list(APPEND skarvers_man_outputs ${page}.gz)
  endif()
endforeach()
add_custom_target(manpages DEPENDS ${skarvers_man_outputs} ${CMAKE_BINARY_DIR}/deb/changelog.gz)

# Files only the packages carry (OPTIONAL: a plain `cmake --install` before `manpages` skips them).
install(FILES ${SKARVERS_MAN_DIR}/skarvers.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game OPTIONAL)
install(FILES ${SKARVERS_DEB_DIR}/copyright ${CMAKE_BINARY_DIR}/deb/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/skarvers COMPONENT game EXCLUDE_FROM_ALL)
if(TARGET skarvers-server)
  install(FILES ${SKARVERS_MAN_DIR}/skarvers-server.8.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man8 COMPONENT server OPTIONAL)
  install(FILES ${SKARVERS_DEB_DIR}/copyright ${CMAKE_BINARY_DIR}/deb/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/skarvers-server COMPONENT server EXCLUDE_FROM_ALL)
  # System files of the service: under the package's /usr and /etc, never a user's prefix.
  install(FILES ${SKARVERS_DEB_DIR}/skarvers-server.service DESTINATION lib/systemd/system
    COMPONENT server EXCLUDE_FROM_ALL)
  install(FILES ${SKARVERS_DEB_DIR}/skarvers-server.default DESTINATION /etc/default RENAME skarvers-server
    PERMISSIONS OWNER_READ OWNER_WRITE COMPONENT server EXCLUDE_FROM_ALL)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skarvers)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Skarvers developers")
set(CPACK_PACKAGE_CONTACT "The Skarvers developers <developers@skarvers.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME skarvers)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# The fonts are the fonts packages' own files (SKARVERS_INSTALL_FONT_LINKS), so the package needs them.
# SDL opens the GPU driver at run time, so no library dependency shows it.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-play, libegl1, libgles2 | libgl1")
set(CPACK_DEBIAN_GAME_DESCRIPTION "arcade space shooter in 3D
Fly a small ship on a flat play plane: turn, thrust and fire at drifting
rocks that split into smaller ones, dodge saucers and their bombs, pick up
powerups and chase local and global high scores. Plays with keyboard, game
pad or touch, in a top-down or a chase view.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME skarvers-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_SERVER_DESCRIPTION "score, telemetry and message service for Skarvers
The self-hostable service the game posts its scores to: global high-score
tables, a leaderboard page, telemetry and messages of the day, on an
embedded SQLite store or PostgreSQL. Runs as a sandboxed systemd service.")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA ${SKARVERS_DEB_DIR}/skarvers-server-control/conffiles
  ${SKARVERS_DEB_DIR}/skarvers-server-control/postinst ${SKARVERS_DEB_DIR}/skarvers-server-control/prerm
  ${SKARVERS_DEB_DIR}/skarvers-server-control/postrm)

include(CPack)
