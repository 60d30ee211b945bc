# Installation files and the Debian package (cpack -G DEB); on Windows the
# NSIS installer.
if(NOT WIN32)
  add_subdirectory(${PROJECT_SOURCE_DIR}/packaging ${PROJECT_BINARY_DIR}/packaging)

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME dalvane)
  set(CPACK_PACKAGE_VENDOR "${DALVANE_PUBLISHER}")
  set(CPACK_PACKAGE_CONTACT "Trevanox <dalvane@trevanox.example.org>")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture slide-show screen saver")
  set(CPACK_PACKAGE_DESCRIPTION "Dalvane Lite shows the pictures of its picture folder full screen, each\nbrought onto the screen block by block in one of 36 transition patterns.\nIt runs under XScreenSaver; dalvane-setup /tx makes it the active saver.")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION x11)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${DALVANE_WEB_ADDRESS}")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # FLTK opens libXrandr at run time; without it the show never hears of a
  # monitor plugged in or out. The linked libraries are added to this.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libxrandr2")
  set(CPACK_STRIP_FILES ON)
  # The daemon that runs the saver, the opener of documents and web pages,
  # and the fonts the texts are laid out for (Liberation Sans has Arial's
  # metrics); without the fonts fontconfig picks stand-ins. DejaVu Sans has
  # Latin, Greek, Cyrillic, Hebrew and Arabic; a picture named in Japanese
  # or Chinese needs a CJK font, or its caption shows boxes. Colour emoji
  # and the other scripts are there for who wants them.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
      "xscreensaver, xdg-utils, fonts-liberation, fonts-dejavu-core, fonts-noto-cjk | fonts-wqy-microhei")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fonts-noto-color-emoji, fonts-noto-core")

  # The PAM service is the administrator's to change: dpkg keeps their edits.
  file(WRITE ${PROJECT_BINARY_DIR}/packaging/conffiles "${DALVANE_PAM_DIR}/dalvane\n")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/packaging/conffiles)

  include(CPack)
else()
  add_subdirectory(${PROJECT_SOURCE_DIR}/packaging/windows ${PROJECT_BINARY_DIR}/packaging/windows)
endif()
