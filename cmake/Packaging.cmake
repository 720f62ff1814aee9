# The Debian package: both programs, the menu entry, theme icons, AppStream metadata,
# manual pages, changelog and copyright, put together by CPack from a release build
# (scripts/package builds it; tests/package checks it).
include(GNUInstallDirs)

set(LOOMHAVEN_MAINTAINER_EMAIL "maintainers@loomhaven.pellwick.net")
set(LOOMHAVEN_MAINTAINER "Loomhaven maintainers <${LOOMHAVEN_MAINTAINER_EMAIL}>")
set(LOOMHAVEN_COPYRIGHT "2026 Pellwick")
set(_pkg_in "${CMAKE_SOURCE_DIR}/packaging")
set(_pkg_out "${CMAKE_BINARY_DIR}/packaging")

# The licence goes into the copyright file in that file's own layout: the terms from their
# first sentence on, each line indented by one space, an empty line written as " .".
file(READ "${CMAKE_SOURCE_DIR}/LICENSE" _license)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/LICENSE")
string(FIND "${_license}" "Permission is hereby granted" _terms_start)
if(_terms_start LESS 0)
  message(FATAL_ERROR "LICENSE: the terms the copyright file quotes were not found")
endif()
string(SUBSTRING "${_license}" ${_terms_start} -1 _license)
string(STRIP "${_license}" _license)
string(REPLACE "\n\n" "\n.\n" _license "${_license}")
string(REPLACE "\n" "\n " LOOMHAVEN_LICENSE_TEXT " ${_license}")

configure_file("${_pkg_in}/app.desktop.in" "${_pkg_out}/${LOOMHAVEN_APP_ID}.desktop" @ONLY)
configure_file("${_pkg_in}/app.metainfo.xml.in"
               "${_pkg_out}/${LOOMHAVEN_APP_ID}.metainfo.xml" @ONLY)
configure_file("${_pkg_in}/copyright.in" "${_pkg_out}/copyright" @ONLY)
configure_file("${_pkg_in}/changelog.in" "${_pkg_out}/changelog" @ONLY)
configure_file("${_pkg_in}/loomhaven.1.in" "${_pkg_out}/loomhaven.1" @ONLY)
configure_file("${_pkg_in}/loomhaven-cli.1.in" "${_pkg_out}/loomhaven-cli.1" @ONLY)

# Debian wants manual pages and changelogs compressed the reproducible way: no name and
# no time stamp in the gzip header.
set(_generated)
foreach(_file IN ITEMS loomhaven.1 loomhaven-cli.1 changelog)
  add_custom_command(
    OUTPUT "${_pkg_out}/${_file}.gz"
    COMMAND gzip -9nc "${_pkg_out}/${_file}" > "${_pkg_out}/${_file}.gz"
    DEPENDS "${_pkg_out}/${_file}"
    VERBATIM)
  list(APPEND _generated "${_pkg_out}/${_file}.gz")
endforeach()

# Theme icons from the window icon. icon.ico holds 64, 48, 32 and 16 pixel pictures (in
# that order); a size it has is copied, the two it lacks are scaled down from a larger one.
# Nothing larger than 64 is made: a blown-up copy would look no better than the desktop's
# own scaling.
find_program(LOOMHAVEN_IMAGEMAGICK_CONVERT convert REQUIRED)
set(LOOMHAVEN_ICON_SIZES 16 22 24 32 48 64)
set(_icon_frame_16 3)
set(_icon_frame_22 0)
set(_icon_frame_24 1)
set(_icon_frame_32 2)
set(_icon_frame_48 1)
set(_icon_frame_64 0)
foreach(_size IN LISTS LOOMHAVEN_ICON_SIZES)
  set(_png "${_pkg_out}/icons/${_size}/${LOOMHAVEN_APP_ID}.png")
  add_custom_command(
    OUTPUT "${_png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${_pkg_out}/icons/${_size}"
    COMMAND "${LOOMHAVEN_IMAGEMAGICK_CONVERT}"
      "${CMAKE_SOURCE_DIR}/assets/icon.ico[${_icon_frame_${_size}}]"
      -resize "${_size}x${_size}" -strip -define png:exclude-chunks=date,time "${_png}"
    DEPENDS "${CMAKE_SOURCE_DIR}/assets/icon.ico"
    VERBATIM)
  list(APPEND _generated "${_png}")
  install(FILES "${_png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps")
endforeach()
add_custom_target(loomhaven_package_files ALL DEPENDS ${_generated})

install(TARGETS loomhaven loomhaven-cli RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${_pkg_out}/${LOOMHAVEN_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${_pkg_out}/${LOOMHAVEN_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${_pkg_out}/loomhaven.1.gz" "${_pkg_out}/loomhaven-cli.1.gz"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${_pkg_out}/copyright" "${_pkg_out}/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# Packaging needs only the programs and the files above; the rest of "all" (benchmarks,
# tools) is not built just because CPack installs.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME loomhaven)
set(CPACK_PACKAGE_VENDOR Pellwick)
set(CPACK_PACKAGE_CONTACT "${LOOMHAVEN_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LOOMHAVEN_PROJECT_ORIGIN}/")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "take a copy of your own Qzone history
Log in by scanning a QR code with the mobile QQ app, and Loomhaven walks
your activity feed from the newest item to the oldest, sorts it into your
posts, guestbook messages, forwards and the rest, ranks the people who appear,
and exports every list to JSON, Excel, Markdown and HTML (with the pictures
saved beside the page).
.
This package holds the desktop application (Qt Quick, in Simplified Chinese)
and loomhaven-cli, the command-line exporter.")
# Libraries come from dpkg-shlibdeps. What the programs load by name at run time is
# invisible to it and listed here: the QML modules the window imports (Debian's qml6
# packages do not pull each other in), the CJK font its Chinese text needs, and the
# certificate store libcurl's https checks read.
set(LOOMHAVEN_QML_RUNTIME_PACKAGES
    qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
    qml6-module-qtquick-shapes qml6-module-qtquick-templates qml6-module-qtquick-window)
set(_runtime ${LOOMHAVEN_QML_RUNTIME_PACKAGES} fonts-noto-cjk ca-certificates)
list(JOIN _runtime ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A Wayland session's own platform plugin, and colour emoji in feed texts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-noto-color-emoji")
# Kept logins need a Secret Service on the session bus (libsecret itself is linked, so
# dpkg-shlibdeps names it); daily updates need the user's systemd.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-keyring | keepassxc, systemd")
include(CPack)
