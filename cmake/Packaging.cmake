# Installation files and the Debian package (cpack -G DEB); on Windows the
# NSIS installer.
if(NOT WIN32)
  add_subdirectory(${PROJECT_SOURCE_DIR}/packaging ${PROJECT_BINARY_DIR}/packaging)

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME dalvane)
  set(CPACK_PACKAGE_VENDOR "${DALVANE_PUBLISHER}")
  set(CPACK_PACKAGE_CONTACT "Trevanox <dalvane@trevanox.example.org>")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture slide-show screen saver for X11 and Wayland")
  set(CPACK_PACKAGE_DESCRIPTION [=[
Dalvane Lite is a screen saver that shows your own photos, or the four
pictures it comes with, full screen, one every few seconds, each brought
onto the screen block by block in one of 36 transition patterns.

It runs under XScreenSaver and MATE's screen saver on X11 (dalvane-setup /tx
makes it XScreenSaver's saver), and natively on Wayland desktops with layer
shell such as sway, Hyprland and KDE Plasma, started by their idle daemons.
The settings dialog (Dalvane Lite Settings in the menu) chooses the delay,
the transitions and the folder of your photos: JPEG, PNG, WebP, HEIC and
AVIF, turned upright and shown in a round that does not repeat. The show
can ask for the user's password (PAM) before it ends.]=])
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
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/debian/StripLikeDebian.cmake)
  # The daemon that runs the saver, the opener of documents and web pages,
  # the fonts the texts are laid out for (Liberation Sans has Arial's
  # metrics; without them fontconfig picks stand-ins), and the GTK whose
  # folder chooser FLTK opens for Browse... (it looks for GTK 2, then GTK 3;
  # without either it falls back to its own plainer, file-oriented chooser).
  # DejaVu Sans has Latin, Greek, Cyrillic, Hebrew and Arabic; a picture
  # named in Japanese or Chinese needs a CJK font, or its caption shows
  # boxes. Colour emoji and the other scripts are there for who wants them.
  # Place captions read GeoNames' places from libtimezonemap-data and the
  # countries' translated names from iso-codes; without them they show
  # nothing, or the country in English.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
      "xscreensaver, xdg-utils, fonts-liberation, fonts-dejavu-core, fonts-noto-cjk | fonts-wqy-microhei, libgtk2.0-0 | libgtk-3-0, libtimezonemap-data, iso-codes")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fonts-noto-color-emoji, fonts-noto-core")

  # The PAM service is the administrator's to change: dpkg keeps their edits.
  file(WRITE ${PROJECT_BINARY_DIR}/packaging/conffiles "${DALVANE_PAM_DIR}/dalvane\n")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/packaging/conffiles)

  include(CPack)
else()
  add_subdirectory(${PROJECT_SOURCE_DIR}/packaging/windows ${PROJECT_BINARY_DIR}/packaging/windows)
endif()
